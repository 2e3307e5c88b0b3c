// Plays the newsroom system against the studio's MOS ports with the npm client library and prints, as one JSON
// line, the acknowledgement of every message it sent ("acklar") and how many heartbeats it sent before its link
// came up ("heartbeat").
//   node mos_ncs.js <folder holding node_modules> <lower port> <upper port> [first message id]
'use strict';
const path = require('path');
const [, , dizin, alt, ust, ilkKimlik] = process.argv;
const { MosConnection } = require(path.join(dizin, 'node_modules', '@mos-connection/connector'));
const { getMosTypes } = require(path.join(dizin, 'node_modules', '@mos-connection/model'));
const { MosModel } = require(path.join(dizin, 'node_modules', '@mos-connection/helper'));
// The library counts its message ids process-wide from the value after this one.
if (ilkKimlik !== undefined) MosModel.MosMessage._staticMessageID = Number(ilkKimlik) - 1;

const t = getMosTypes(false);
const s = (x) => t.mosString128.create(x);
const bitir = (kod, metin) => {
  process.stderr.write(metin + '\n');
  process.exit(kod);
};
setTimeout(() => bitir(3, 'mos_ncs: no end after 60 s'), 60000).unref();

async function main() {
  const mos = new MosConnection({
    mosID: 'ncs.test',
    acceptsConnections: false,
    profiles: { 0: true, 1: true, 2: true },
    debug: false,
    strict: false,
  });
  mos.on('error', (e) => process.stderr.write('mos_ncs error: ' + e + '\n'));
  let heartbeat = 0;
  let bagli = false;
  mos.on('rawMessage', (kaynak, tur, mesaj) => {
    process.stderr.write(`mos_ncs ${tur}: ${mesaj}\n`);
    if (tur === 'sent' && !bagli && mesaj.includes('<heartbeat')) heartbeat++;
  });
  await mos.init();
  const cihaz = await mos.connect({
    primary: {
      id: 'studio.mos',
      host: '127.0.0.1',
      ports: { lower: Number(alt), upper: Number(ust) },
      dontUseQueryPort: true,
      timeout: 10000,
    },
  });
  for (let i = 0; i < 400 && !cihaz.getConnectionStatus().PrimaryConnected; i++)
    await new Promise((r) => setTimeout(r, 50));
  if (!cihaz.getConnectionStatus().PrimaryConnected) bitir(2, 'mos_ncs: not connected');
  bagli = true;

  const sonuc = [];
  const gonder = async (ad, is) => {
    const ack = await is();
    sonuc.push({ ad, id: t.mosString128.stringify(ack.ID), durum: t.mosString128.stringify(ack.Status) });
  };
  const hikaye = (id, slug, num) => ({ ID: s(id), Slug: s(slug), Number: num ? s(num) : undefined, Items: [] });

  await gonder('roCreate', () =>
    cihaz.sendCreateRunningOrder({
      ID: s('RO1'),
      Slug: s('Evening & News'),
      Stories: [hikaye('S1', 'Opening', '1'), hikaye('S2', 'Weather'), hikaye('S3', 'Sport')],
    })
  );
  await gonder('roStorySend', () =>
    cihaz.sendRunningOrderStory({
      ID: s('S2'),
      RunningOrderId: s('RO1'),
      Slug: s('Weather <today>'),
      Number: s('2'),
      Body: [{ Type: 'p', Content: 'Sunny & warm' }],
    })
  );
  await gonder('INSERT', () =>
    cihaz.sendROInsertStories({ RunningOrderID: s('RO1'), StoryID: s('S3') }, [
      hikaye('S4', 'Traffic'),
      hikaye('S5', 'Markets'),
    ])
  );
  await gonder('MOVE', () => cihaz.sendROMoveStories({ RunningOrderID: s('RO1'), StoryID: s('S1') }, [s('S3')]));
  await gonder('DELETE', () => cihaz.sendRODeleteStories({ RunningOrderID: s('RO1') }, [s('S5')]));
  await gonder('roReadyToAir', () => cihaz.sendReadyToAir({ ID: s('RO1'), Status: 'READY' }));
  await gonder('roCreate2', () =>
    cihaz.sendCreateRunningOrder({ ID: s('RO2'), Slug: s('Late'), Stories: [hikaye('L1', 'Late one')] })
  );
  await gonder('roDelete', () => cihaz.sendDeleteRunningOrder(s('RO2')));
  process.stdout.write(JSON.stringify({ acklar: sonuc, heartbeat }) + '\n');
  await mos.dispose();
  process.exit(0);
}

main().catch((e) => bitir(1, 'mos_ncs: ' + (e && e.stack ? e.stack : e)));
