/*
 * Gives the engine benchmarks their shared setup and measurements: a process whose HOME and XDG
 * folders lie in a temporary folder, an engine form that can put a timing wrapper around the
 * scrolling document, a repeatable generated script sized to a page count, sorted summaries of
 * timings, event-loop waits, memory and CPU readings, and a receiver thread that records stream
 * frame arrivals. TOrtam must be made before TForm, because the form's widgets need the
 * QApplication it creates.
 */
#include "BenchOrtam.h"

#include <engine/command/EngineKomut.h>
#include <platform/ndi/INdiKutuphane.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/document/EditorStil.h>
#include <shared/settings/Ayar.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <pthread.h>
#include <sys/resource.h>

namespace Bench {

namespace {

// Creates the folder, limits it to the owner and exports it, so anything that reads the variable
// later finds a private folder that exists.
void KlasorAyarla(const char* degisken, const QString& yol)
{
    QDir().mkpath(yol);
    QFile::setPermissions(yol, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv(degisken, QFile::encodeName(yol));
}

// Reads a line such as "VmRSS: 204800 kB" from the process status, takes its first number and
// divides it by 1024, giving 200 MB; returns -1 if the file cannot be opened or has no such line.
double DurumSatiri(const char* ad)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray onek = QByteArray(ad) + ':';
    for (const QByteArray& satir : f.readAll().split('\n')) {
        if (satir.startsWith(onek))
            return satir.mid(onek.size()).trimmed().split(' ').value(0).toDouble() / 1024.0; // kB
    }
    return -1;
}

// Forty words; SenaryoUret picks among them by index.
const char* const kKelimeler[] = {
    "the",     "studio", "presenter", "reads",  "tonight", "weather", "market",  "council", "minister", "said",
    "after",   "a",      "long",      "debate", "over",    "plans",   "for",     "new",     "housing",  "near",
    "river",   "and",    "traffic",   "will",   "be",      "slow",    "on",      "bridge",  "until",    "late",
    "evening", "while",  "crews",     "repair", "road",    "surface", "between", "two",     "main",     "exits",
};

} // namespace

// The environment is set before the QApplication is created, so the platform plugin and Qt's
// standard paths see the offscreen platform and the temporary folders.
TOrtam::TOrtam(int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString kok = FKlasor.path();
    KlasorAyarla("HOME", kok + QStringLiteral("/home"));
    KlasorAyarla("XDG_DATA_HOME", kok + QStringLiteral("/data"));
    KlasorAyarla("XDG_CACHE_HOME", kok + QStringLiteral("/cache"));
    KlasorAyarla("XDG_CONFIG_HOME", kok + QStringLiteral("/config"));
    KlasorAyarla("XDG_RUNTIME_DIR", kok + QStringLiteral("/run"));
    ProgramKimlikAyarla(TProgramTur::Engine);
    FUygulama = std::make_unique<QApplication>(argc, argv);
}

// The application is torn down first, while the temporary folder it points at still exists.
TOrtam::~TOrtam()
{
    FUygulama.reset();
}

void Yaz(const QString& satir)
{
    // Flushing after every line makes each figure appear as soon as it is printed.
    std::fputs(qPrintable(satir + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

QString Sayi(double x, int basamak)
{
    // QString::number ignores the locale, so the decimal separator is always a point.
    return QString::number(x, 'f', basamak);
}

// Takes its argument by value, so sorting leaves the caller's vector as it was. Empty input gives
// zeros with Adet 0. The P99 index is ceil(0.99 n) - 1: for n = 50 that is ceil(49.5) - 1 = 49,
// the largest value, so below 100 samples P99 equals Maks.
TOzet Ozetle(std::vector<double> degerler)
{
    TOzet o;
    o.Adet = degerler.size();
    if (degerler.empty())
        return o;
    std::sort(degerler.begin(), degerler.end());
    const size_t n = degerler.size();
    o.Medyan = n % 2 ? degerler[n / 2] : (degerler[n / 2 - 1] + degerler[n / 2]) / 2;
    o.P99 = degerler[std::min(n - 1, size_t(std::ceil(0.99 * double(n))) - 1)];
    o.Maks = degerler.back();
    return o;
}

void OzetYaz(const QString& ad, const std::vector<double>& degerler, const QString& birim, const QString& hedef)
{
    const TOzet o = Ozetle(degerler);
    // The unit is argument 5 and is placed after each figure; the count is filled in by the second
    // arg call.
    QString satir = QStringLiteral("%1: median %2 %5, p99 %3 %5, max %4 %5 (n %6)")
                        .arg(ad, Sayi(o.Medyan), Sayi(o.P99), Sayi(o.Maks), birim)
                        .arg(o.Adet);
    if (!hedef.isEmpty())
        satir += QStringLiteral("  [goal: %1]").arg(hedef);
    Yaz(satir);
}

double Ms(TSaat::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void Dongu(int ms)
{
    // The timer belongs to the loop and quits it, so events are handled meanwhile instead of the
    // thread sleeping.
    QEventLoop dongu;
    QTimer::singleShot(ms, &dongu, &QEventLoop::quit);
    dongu.exec();
}

bool Bekle(const std::function<bool()>& kosul, int ms)
{
    const auto son = TSaat::now() + std::chrono::milliseconds(ms);
    // The condition is tested once more after the deadline, so a condition that became true at the
    // last moment still returns true.
    while (!kosul() && TSaat::now() < son)
        Dongu(5);
    return kosul();
}

// The fixed seed of the linear congruential step gives the same script on every run. A heading
// comes before paragraphs 0, 6, 12 and so on, so 200 paragraphs hold 34 stories; every paragraph
// has 64 words chosen from the upper bits of the state.
QString SenaryoUret(int paragraflar)
{
    QString html;
    html.reserve(paragraflar * 420);
    quint32 tohum = 12345;
    int hikaye = 0;
    for (int i = 0; i < paragraflar; ++i) {
        if (i % 6 == 0) {
            ++hikaye;
            html += QStringLiteral("<h1 id=\"S%1\">Story %1</h1>\r\n").arg(hikaye);
        }
        html += QStringLiteral("<p>");
        for (int k = 0; k < 64; ++k) {
            tohum = tohum * 1103515245u + 12345u;
            if (k)
                html += QLatin1Char(' ');
            html += QLatin1String(kKelimeler[(tohum >> 16) % std::size(kKelimeler)]);
        }
        html += QStringLiteral(".</p>\r\n");
    }
    return html;
}

QString VarsayilanStil()
{
    TEditorStilParametre p;
    p.Font = QStringLiteral("Arial");
    p.Engine = true;
    return EditorStil::EditorStilMetniOlustur(p);
}

QString IcerikSatir(const QString& param, const QString& veri)
{
    // Encoding the text as UTF-8 and then Base64 keeps line breaks and markup inside one command
    // line.
    return QStringLiteral("ICERIK %1 %2").arg(param, QString::fromLatin1(veri.toUtf8().toBase64()));
}

// ---- TOlcenBelge ----

TOlcenBelge::TOlcenBelge(const TKayanBelgeOrtam& ortam)
    : FBlok(ortam.Blok),
      FIc(std::make_unique<TKayanBelgeYonetim>(
          std::make_unique<TKayanBlokBag>(ortam.Blok, ortam.AlanYukseklik, ortam.Yenile), ortam.Sonlaniyor))
{
    FIc->ArkaPlanCizimAc(true); // as the engine's own document does
}

void TOlcenBelge::DoBelgeDegisti()
{
    FIc->DoBelgeDegisti();
    // Counted after the change settles, so this updates the steady maximum as well.
    Say(false);
}

void TOlcenBelge::SetGorunenAlan(double y1, double y2, bool& sayfaDegisti)
{
    const auto bas = TSaat::now();
    FIc->SetGorunenAlan(y1, y2, sayfaDegisti);
    // Only the inner call is timed, and only while recording; the counts below are taken either
    // way.
    if (FKayit)
        Adimlar.push_back({bas, Ms(TSaat::now() - bas), sayfaDegisti});
    // When the page range changed, the new pictures may still sit beside the old ones, so only the
    // momentary maximum is updated.
    Say(sayfaDegisti);
}

void TOlcenBelge::AktifResimleriOlustur(bool yenidenOlustur)
{
    FIc->AktifResimleriOlustur(yenidenOlustur);
    // Counted as momentary because pictures that have left the range are not dropped yet.
    Say(true);
}

void TOlcenBelge::AktifOlmayanResimleriSil()
{
    FIc->AktifOlmayanResimleriSil();
    Say(false);
}

int TOlcenBelge::CanliResim() const
{
    const auto& r = FBlok.Resimler();
    // A null image marks a page with no picture made.
    return int(std::count_if(r.begin(), r.end(), [](const QImage& i) { return !i.isNull(); }));
}

void TOlcenBelge::Say(bool anlik)
{
    const int n = CanliResim();
    CanliAnlikEnFazla = std::max(CanliAnlikEnFazla, n);
    TamponEnFazla = std::max(TamponEnFazla, FIc->TamponSayisi());
    if (!anlik)
        CanliEnFazla = std::max(CanliEnFazla, n);
}

void TOlcenBelge::KayitBaslat()
{
    Adimlar.clear();
    FKayit = true;
}

void TOlcenBelge::KayitBitir()
{
    FKayit = false;
}

// ---- TForm ----

TForm::TForm(bool olcen)
{
    TLMEngine::TBaglam baglam;
    baglam.Diyalog = &FDiyalog;
    baglam.Sayac = &FSayac;
    if (olcen) {
        // The engine calls this factory when it creates its document, which is how FOlcen gets
        // set.
        baglam.KayanBelgeFabrika = [this](const TKayanBelgeOrtam& ortam) {
            auto belge = std::make_unique<TOlcenBelge>(ortam);
            FOlcen = belge.get();
            return belge;
        };
    }
    baglam.Gunluk = [this](const QString& satir) {
        // FKapandi is set only by this log line, and Kapat waits on it.
        if (satir == QLatin1String("Engine Closed"))
            FKapandi = true;
    };
    FForm = std::make_unique<TLMEngine>(std::move(baglam));
    FForm->resize(960, 540);
    FForm->show();
    // Gives the shown window a short turn of the event loop before the caller starts.
    Dongu(50);
}

TForm::~TForm()
{
    Kapat();
}

void TForm::Kapat()
{
    // Returns at once if the engine has already reported closing, so both Kapat and the destructor
    // can call it.
    if (!FForm || FKapandi)
        return;
    FForm->SorusuzKapat();
    Bekle([this] { return FKapandi; });
}

TKayanBelgeYonetim& TForm::Belge()
{
    if (FOlcen)
        return FOlcen->Ic();
    // Throws std::bad_cast if the engine's document is not this type.
    return dynamic_cast<TKayanBelgeYonetim&>(FForm->KayanBelgeYonetim());
}

void TForm::SenaryoYukle(const QString& html)
{
    if (FOlcen) {
        FOlcen->Ic().BelgeStilUygula(VarsayilanStil());
        FOlcen->Ic().BelgeMetinUygula(html);
        // Applying the text directly skips the command path, so the pointer is set up here.
        FForm->IsaretciAyarla(); // the re-layout UYGULA makes
        return;
    }
    // Without the wrapper the script goes through the same three command lines a studio sends,
    // with no sender connection.
    TKomutIsle& isle = FForm->Komut()->Isle();
    isle.SunucuMesajIsle(IcerikSatir(QStringLiteral("STIL"), VarsayilanStil()), nullptr);
    isle.SunucuMesajIsle(IcerikSatir(QStringLiteral("YAZI"), html), nullptr);
    isle.SunucuMesajIsle(QStringLiteral("ICERIK UYGULA"), nullptr);
    Belge().YuklemeBekle(60000); // laid out on a worker: in place once this returns
}

// Lays out a 200-paragraph trial to get the mean paragraph height, then adds ten spare paragraphs.
// Say pages are 1000 px tall and paragraphs 100 px: 23 pages gives 240 paragraphs, and if that
// falls short, 253 next (5 % plus one).
void TForm::SayfaliSenaryoYukle(int sayfa)
{
    const int deneme = 200;
    SenaryoYukle(SenaryoUret(deneme));
    const double paragrafYuk = Belge().BelgeYukseklik() / deneme;
    int paragraflar = int(std::ceil(sayfa * double(TKayanBlok::kSayfaYukseklik) / paragrafYuk)) + 10;
    for (;;) {
        SenaryoYukle(SenaryoUret(paragraflar));
        if (Belge().ToplamSayfalar() >= sayfa)
            return;
        paragraflar += paragraflar / 20 + 1;
    }
}

double BellekTepeMb()
{
    return DurumSatiri("VmHWM");
}

double BellekSimdiMb()
{
    return DurumSatiri("VmRSS");
}

double IslemciSn()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    // User plus system time of every thread, seconds and microseconds added separately.
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

TAlici::TAlici(INdiKutuphane& k, const QByteArray& adres) : FK(k), FAdres(adres)
{
    // The thread starts at construction and runs until the destructor, recording nothing until
    // Baslat.
    FIplik = std::thread([this] { Calis(); });
}

TAlici::~TAlici()
{
    // The capture wait is 100 ms, so the join can take up to that long.
    FDur.store(true);
    FIplik.join();
}

void TAlici::Baslat()
{
    std::lock_guard k(FKilit);
    FZamanlar.clear();
    FHatali = 0;
    FKayit = true;
}

std::vector<TSaat::time_point> TAlici::Bitir(int& hatali)
{
    std::lock_guard k(FKilit);
    FKayit = false;
    hatali = FHatali;
    // The moved-from vector is cleared by the next Baslat before it is filled again.
    return std::move(FZamanlar);
}

void TAlici::Calis()
{
    pthread_setname_np(pthread_self(), "bench-alici");
    INdiKutuphane& k = FK;
    NDIlib_recv_create_v3_t ayar{};
    ayar.color_format = NDIlib_recv_color_format_BGRX_BGRA;
    NDIlib_recv_instance_t a = k.AliciOlustur(ayar);
    // The source is matched by its address alone, with no name.
    const NDIlib_source_t kaynak{nullptr, FAdres.constData()};
    k.AliciBagla(a, &kaynak);
    while (!FDur.load()) {
        NDIlib_video_frame_v2_t v{};
        // Timeouts and non-video frames just loop again, so FDur is checked at least every 100 ms.
        if (k.AliciYakala(a, &v, nullptr, 100) != NDIlib_frame_type_video)
            continue;
        // The time is taken before the lock, so waiting on Baslat or Bitir does not shift it.
        const auto simdi = TSaat::now();
        FKareler.fetch_add(1);
        {
            std::lock_guard kl(FKilit);
            if (FKayit) {
                FZamanlar.push_back(simdi);
                if (v.xres != 1920 || v.yres != 1080 || v.FourCC != NDIlib_FourCC_video_type_BGRA)
                    ++FHatali;
            }
        }
        // Every captured video frame is given back, whether or not it was recorded.
        k.AliciGoruntuBirak(a, v);
    }
    k.AliciYokEt(a);
}

} // namespace Bench
