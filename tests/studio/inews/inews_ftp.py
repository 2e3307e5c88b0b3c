"""An iNews-style FTP server on loopback for the studio's tests.

Each queue folder holds its story files and a file liste.txt with the detailed listing lines the server
sends for LIST. A story whose file has a sibling "<name>.dur" is never sent: its RETR stalls; one with a
sibling "<name>.damla" drips, 4 bytes every two seconds or so, and so does every listing of a folder that
holds a file "damla.bayrak". While a file "kopar" exists beside the root,
the server drops every control connection (as after an idle time-out; with the file's text as its last reply,
or without a word when it is empty), logs "DROPPED" and removes the file.
Every command (PASS without its argument) is appended to the command log. The bound port is written to the
port file once the server listens.
"""
import argparse
import os

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

ap = argparse.ArgumentParser()
ap.add_argument("--kok", required=True)
ap.add_argument("--port-dosya", required=True)
ap.add_argument("--log", required=True)
ap.add_argument("--sertifika")
args = ap.parse_args()

if args.sertifika:
    from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler as Temel

    class VeriTls(TLS_DTPHandler):
        # libcurl starts TLS on the data connection as soon as it connects, before the transfer command;
        # the library's data channel takes early readability for a hang-up unless the handshake is still due.
        def readable(self):
            if self._ssl_requested and not self._ssl_established:
                return True
            return super().readable()
else:
    Temel = FTPHandler


class VeriDamla(ThrottledDTPHandler):
    def damlar(self):
        dosya = getattr(self.file_obj, "name", None)
        if isinstance(dosya, str):
            return os.path.exists(dosya + ".damla")
        fs = self.cmd_channel.fs
        return os.path.exists(os.path.join(fs.ftp2fs(fs.cwd), "damla.bayrak"))

    def send(self, data):
        if not self.damlar():
            return super(ThrottledDTPHandler, self).send(data)
        gonderilen = super(ThrottledDTPHandler, self).send(data[:4])
        self._throttle_bandwidth(gonderilen, 4)
        return gonderilen


def yaz(satir):
    with open(args.log, "a", encoding="utf-8") as f:
        f.write(satir + "\n")


class INewsHandler(Temel):
    acik = set()

    def on_connect(self):
        INewsHandler.acik.add(self)

    def on_disconnect(self):
        INewsHandler.acik.discard(self)

    def pre_process_command(self, line, cmd, arg):
        yaz(cmd if cmd == "PASS" else (cmd + " " + arg).strip())
        return super().pre_process_command(line, cmd, arg)

    def ftp_LIST(self, path):
        yol = os.path.join(self.fs.ftp2fs(self.fs.cwd), "liste.txt")
        try:
            with open(yol, encoding="utf-8") as f:
                veri = "".join(s.rstrip("\n") + "\r\n" for s in f if s.strip())
        except OSError as e:
            self.respond("550 %s." % e.strerror)
            return None
        self.push_dtp_data(veri.encode("utf-8"), isproducer=False, cmd="LIST")
        return path

    def ftp_RETR(self, file):
        if os.path.exists(file + ".dur"):
            return None  # stalls: no reply, no data
        return super().ftp_RETR(file)


yetki = DummyAuthorizer()
yetki.add_user(os.environ["INEWS_KULLANICI"], os.environ["INEWS_PAROLA"], args.kok, perm="elr")
INewsHandler.authorizer = yetki
INewsHandler.passive_ports = None
if args.sertifika:
    INewsHandler.certfile = args.sertifika
    INewsHandler.tls_control_required = True
    INewsHandler.tls_data_required = True
    INewsHandler.dtp_handler = VeriTls
else:
    INewsHandler.dtp_handler = VeriDamla
sunucu = FTPServer(("127.0.0.1", 0), INewsHandler)
kopar = os.path.join(os.path.dirname(os.path.abspath(args.kok)), "kopar")


def kopar_bak():
    if not os.path.exists(kopar):
        return
    with open(kopar, encoding="utf-8") as f:
        yanit = f.read().strip()
    for h in list(INewsHandler.acik):
        if yanit:
            h.respond(yanit)
            h.close_when_done()
        else:
            h.close()
    yaz("DROPPED")
    os.remove(kopar)


sunucu.ioloop.call_every(0.1, kopar_bak)
port = sunucu.socket.getsockname()[1]
gecici = args.port_dosya + ".yeni"
with open(gecici, "w") as f:
    f.write(str(port))
os.replace(gecici, args.port_dosya)
sunucu.serve_forever()
