/*
 * Encrypts and decrypts a stored secret with AES-256-GCM under a key that AnahtarTuret derives
 * anew on each call from a machine id file. Koru and Coz hold the key in a TAnahtar, so it is
 * wiped when they return. Both feed the prefix in as associated data, which binds it to the tag.
 * Coz reports through TCozum whether the value was plain, decrypted, lacked a key or would not
 * open.
 */
#include "SirKorumaMakine.h"

#include <shared/core/Hata.h>

#include <QFile>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <memory>

namespace {

// Byte sizes of the key, GCM nonce and tag; the stored blob is laid out as nonce, ciphertext, tag.
constexpr int kAnahtarBayt = 32;
constexpr int kNonceBayt = 12;
constexpr int kEtiketBayt = 16;
constexpr qint64 kKimlikSiniriBayt = 256;

// Fixed salt and context: changing either makes every stored secret unreadable.
constexpr char kTuz[] = "lumascrip stored secret";
constexpr char kBaglam[] = "lumascrip enc:v1 aes-256-gcm";

struct TCtxSil {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};

// Wipes the key when it goes out of scope.
struct TAnahtar {
    QByteArray Bayt;
    ~TAnahtar()
    {
        if (!Bayt.isEmpty())
            OPENSSL_cleanse(Bayt.data(), size_t(Bayt.size()));
    }
};

// OpenSSL takes unsigned char pointers; the non-const overload goes through data() to give a
// writable output buffer.
const unsigned char* U(const QByteArray& b)
{
    return reinterpret_cast<const unsigned char*>(b.constData());
}
unsigned char* U(QByteArray& b)
{
    return reinterpret_cast<unsigned char*>(b.data());
}

} // namespace

const QLatin1String TSirKorumaMakine::Onek("enc:v1:");

TSirKorumaMakine::TSirKorumaMakine(QStringList makineKimlikYollari) : FYollar(std::move(makineKimlikYollari)) {}

QByteArray TSirKorumaMakine::AnahtarTuret() const
{
    QByteArray kimlik;
    for (const QString& yol : FYollar) {
        QFile f(yol);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // The first file that opens and is non-empty after trimming wins; an empty file falls
        // through to the next path.
        kimlik = f.read(kKimlikSiniriBayt).trimmed();
        if (!kimlik.isEmpty())
            break;
    }
    if (kimlik.isEmpty())
        return {};

    std::unique_ptr<EVP_PKEY_CTX, TCtxSil> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr));
    QByteArray anahtar(kAnahtarBayt, '\0');
    size_t uzunluk = size_t(anahtar.size());
    // HKDF-SHA256 with the fixed salt and info yields 32 bytes; any failing step, or a different
    // length, counts as no key.
    const bool tamam = ctx && EVP_PKEY_derive_init(ctx.get()) > 0 &&
                       EVP_PKEY_CTX_set_hkdf_md(ctx.get(), EVP_sha256()) > 0 &&
                       EVP_PKEY_CTX_set1_hkdf_salt(ctx.get(), reinterpret_cast<const unsigned char*>(kTuz),
                                                   int(sizeof(kTuz) - 1)) > 0 &&
                       EVP_PKEY_CTX_set1_hkdf_key(ctx.get(), U(kimlik), int(kimlik.size())) > 0 &&
                       EVP_PKEY_CTX_add1_hkdf_info(ctx.get(), reinterpret_cast<const unsigned char*>(kBaglam),
                                                   int(sizeof(kBaglam) - 1)) > 0 &&
                       EVP_PKEY_derive(ctx.get(), U(anahtar), &uzunluk) > 0 && uzunluk == size_t(kAnahtarBayt);
    // The id bytes are wiped whether or not derivation worked, and a partly written key is wiped
    // before returning empty.
    OPENSSL_cleanse(kimlik.data(), size_t(kimlik.size()));
    if (!tamam) {
        OPENSSL_cleanse(anahtar.data(), size_t(anahtar.size()));
        return {};
    }
    return anahtar;
}

QString TSirKorumaMakine::Koru(const QString& duz)
{
    if (duz.isEmpty())
        return {};
    TAnahtar anahtar{AnahtarTuret()};
    if (anahtar.Bayt.isEmpty())
        throw THata(QStringLiteral("The password cannot be stored: %1 to protect it with, and it is never stored in "
                                   "clear.")
                        .arg(AnahtarYokNeden()));

    QByteArray acik = duz.toUtf8();
    QByteArray nonce(kNonceBayt, '\0');
    QByteArray sifreli(acik.size(), '\0');
    QByteArray etiket(kEtiketBayt, '\0');
    // The prefix is authenticated but not encrypted, so Coz must feed exactly the same bytes.
    const QByteArray ek(Onek.data(), Onek.size());
    std::unique_ptr<EVP_CIPHER_CTX, TCtxSil> ctx(EVP_CIPHER_CTX_new());
    int yazilan = 0;
    int son = 0;
    // A fresh random nonce on each call means the same password stored twice gives different
    // texts; GCM output matches input length.
    const bool tamam = ctx && RAND_bytes(U(nonce), kNonceBayt) == 1 &&
                       EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                       EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBayt, nullptr) == 1 &&
                       EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, U(anahtar.Bayt), U(nonce)) == 1 &&
                       EVP_EncryptUpdate(ctx.get(), nullptr, &yazilan, U(ek), int(ek.size())) == 1 &&
                       EVP_EncryptUpdate(ctx.get(), U(sifreli), &yazilan, U(acik), int(acik.size())) == 1 &&
                       EVP_EncryptFinal_ex(ctx.get(), U(sifreli) + yazilan, &son) == 1 &&
                       EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kEtiketBayt, U(etiket)) == 1;
    OPENSSL_cleanse(acik.data(), size_t(acik.size()));
    if (!tamam)
        throw THata(QStringLiteral("The password cannot be stored: encryption failed."));
    // A 5-byte password gives 12+5+16 = 33 bytes, which base64 turns into 44 characters after the
    // prefix.
    return Onek + QString::fromLatin1((nonce + sifreli + etiket).toBase64());
}

QString TSirKorumaMakine::AnahtarYokNeden() const
{
    return QStringLiteral("this machine has no readable machine id (%1)").arg(FYollar.join(QLatin1String(", ")));
}

QString TSirKorumaMakine::Coz(const QString& saklanan, TCozum& durum)
{
    durum = TCozum::Duz;
    // A value without the prefix is taken as a plain secret, so unprotected entries still read.
    if (!saklanan.startsWith(Onek))
        return saklanan;
    // Bozuk is preset, so every early return below except the key check reports a damaged value.
    durum = TCozum::Bozuk;
    const auto cozum =
        QByteArray::fromBase64Encoding(saklanan.mid(Onek.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Bad base64 or fewer than 28 bytes (nonce plus tag) cannot be protected; exactly 28 is an
    // empty ciphertext.
    if (!cozum || cozum.decoded.size() < kNonceBayt + kEtiketBayt)
        return {};
    // The key is derived only after the format check, so a malformed value reports Bozuk even when
    // no id is readable.
    TAnahtar anahtar{AnahtarTuret()};
    if (anahtar.Bayt.isEmpty()) {
        durum = TCozum::AnahtarYok;
        return {};
    }

    QByteArray veri = cozum.decoded;
    const QByteArray nonce = veri.left(kNonceBayt);
    QByteArray etiket = veri.right(kEtiketBayt);
    const QByteArray sifreli = veri.mid(kNonceBayt, veri.size() - kNonceBayt - kEtiketBayt);
    QByteArray acik(sifreli.size(), '\0');
    const QByteArray ek(Onek.data(), Onek.size());
    std::unique_ptr<EVP_CIPHER_CTX, TCtxSil> ctx(EVP_CIPHER_CTX_new());
    int yazilan = 0;
    int son = 0;
    const bool tamam = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                       EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBayt, nullptr) == 1 &&
                       EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, U(anahtar.Bayt), U(nonce)) == 1 &&
                       EVP_DecryptUpdate(ctx.get(), nullptr, &yazilan, U(ek), int(ek.size())) == 1 &&
                       EVP_DecryptUpdate(ctx.get(), U(acik), &yazilan, U(sifreli), int(sifreli.size())) == 1 &&
                       EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kEtiketBayt, U(etiket)) == 1 &&
                       // The tag check happens here: a wrong key or a changed byte fails.
                       EVP_DecryptFinal_ex(ctx.get(), U(acik) + yazilan, &son) == 1;
    // The plaintext buffer is wiped either way, and durum becomes Cozuldu only when the tag
    // verified.
    QString sonuc = tamam ? QString::fromUtf8(acik) : QString();
    OPENSSL_cleanse(acik.data(), size_t(acik.size()));
    if (tamam)
        durum = TCozum::Cozuldu;
    return sonuc;
}
