#pragma once
// The program's cipher object: Blowfish (64-bit blocks, 16 rounds, the published P-array and
// key schedule) over the published S-box words in the program's own arrangement, used in CBC
// mode with a zero initial block over a framing of the program's own:
//
//   bytes 0-3 and 4-7   two random values 0..2^31-1, little-endian
//   bytes 8-11          n, the number of plain bytes, little-endian
//   bytes 12..11+n      the plain bytes, then zero bytes up to a multiple of 8
//
// Block words are big-endian. Texts travel as ANSI bytes; cipher texts are upper-case
// hexadecimal pairs separated by one blank. One object per key: a second key is scheduled on top
// of the tables the first one left, so a reused object no longer matches a fresh one.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <functional>

class clsBlowfish : public QObject {
    Q_OBJECT

public:
    /// Which placement of the published S-box words the object starts from. Every stored
    /// cipher text uses Program; Published exists to check the block cipher against the
    /// published test vectors.
    enum class SBoxArrangement { Program, Published };

    /// Draws one header value in 0..2147483647.
    using RandomSource = std::function<qint32()>;

    explicit clsBlowfish(QObject* parent = nullptr);
    explicit clsBlowfish(SBoxArrangement arrangement, QObject* parent = nullptr);

    /// Enciphers `ByteArray` in place; it comes back as the (longer) cipher text. A non-empty
    /// `key` is set first, as by Key().
    void EncryptByte(QByteArray& ByteArray, const QString& key = {});

    /// The hexadecimal cipher text of the ANSI bytes of `Text`. `old` has no effect.
    QString EncryptString(const QString& Text, const QString& key = {}, bool old = false);

    /// The inverse of EncryptString. Never fails: "00" for a text under two characters, the
    /// empty text for invalid hexadecimal digits, and all deciphered bytes (header and fill
    /// included) when the stored length does not fit (a wrong key or a foreign text).
    QString DecryptString(const QString& Text, const QString& key = {}, bool old = false);

    /// Deciphers `ByteArray` in place; on success it comes back as the plain bytes. Absorbs
    /// every failure and leaves the array as far as it got.
    void DecryptByte(QByteArray& ByteArray, const QString& key = {});

    /// Sets the key (the same key again changes nothing). Setting the empty text over a
    /// non-empty key raises error 9 and leaves the key empty, the tables unchanged.
    void Key(const QString& New_Value);

    /// Replaces the generator of the header values (tests make cipher texts reproducible).
    void setRandomSource(RandomSource source);

Q_SIGNALS:
    /// Percentage of the bytes processed so far by EncryptByte or DecryptByte.
    void Progress(qint32 Percent);

private:
    friend class BlowfishBlockAccess;  // lets tests reach single blocks

    class ProgressSteps;

    void EncryptBlock(quint32& L, quint32& R) const;
    void DecryptBlock(quint32& L, quint32& R) const;
    quint32 RoundFunction(quint32 x) const;
    void scheduleKey(const QByteArray& keyBytes);

    std::array<quint32, 18> p_{};
    std::array<std::array<quint32, 256>, 4> s_{};
    QString currentKey_;
    RandomSource random_;
};
