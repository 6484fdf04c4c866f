#pragma once

// The client side of the database-name redirector: before a connection the
// program asks the redirector in front of the database server for a
// handshake key and number, and sends the database path enciphered with the
// key instead of the plain path. Without an answer the plain path is used,
// so a server without a redirector still works.
//
// The constants of the scheme are shared with the redirector; the
// redirector's half of the exchange is here too, so that a redirector built
// with the suite answers exactly what the client expects.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Handshake record of request and reply: three 32-bit signed integers,
// little-endian, 12 bytes.
struct TSignatureReq2 {
    qint32 iSignature = 0;
    qint32 iRandom = 0;
    qint32 iSessionId = 0;

    static constexpr int Size = 12;
    QByteArray toBytes() const;
    // False when fewer than 12 bytes are given.
    static bool fromBytes(const QByteArray &bytes, TSignatureReq2 &record);
};

namespace redirector
{
// The shared secrets of the scheme.
inline constexpr quint32 RequestSignature = 0x5A17C0DEu; // iRandom - iSignature
inline constexpr qint32 RandomLow = 0x00010000; // iRandom is drawn from [RandomLow, RandomHigh)
inline constexpr qint32 RandomHigh = 0x7FFF0000;
inline constexpr quint16 DefaultKey = 0x4B1D; // used for a key of 0
inline constexpr quint16 CipherMultiplier = 0x9E37;
inline constexpr quint16 CipherAddend = 0x7F4A;

inline constexpr int DefaultPort = 3050;
inline constexpr int ConnectTimeoutMs = 10000;
// A redirector that accepts the connection but never answers must not hold
// the program: the reply is waited for this long at most.
inline constexpr int ReadTimeoutMs = 5000;

// The redirector's half: whether a request carries the scheme's signature,
// and the reply that hands the client `key` and `handshakeNumber`, blinded
// with the request's and the reply's own random value.
bool IsValidRequest(const TSignatureReq2 &request);
TSignatureReq2 MakeReply(const TSignatureReq2 &request, quint16 key, qint32 handshakeNumber, qint32 random);

// The reverse of DoEncodeTolvar2DbName_Int: the path from the "#"-separated
// hexadecimal text; false when the text is not of that form.
bool DecodeDbName(const QString &encoded, quint16 key, QString &path);
// Deciphers what Encrypt enciphered with the same key.
QString Decrypt(const QString &text, quint16 key);

// The calling thread's handshake number (0 before its first exchange).
qint32 handshakeNumber();
void setHandshakeNumber(qint32 number);
} // namespace redirector

// A request for the given handshake number: a fresh random value and its
// signature.
TSignatureReq2 CreateTolvar2Signature(qint32 handshakeNumber);

// The rolling cipher: each character's low byte combined with the key's high
// byte (a combination of 0 leaves the character as it is); the key advances
// with every output character.
QString Encrypt(const QString &text, quint16 key);

// The path enciphered (a key of 0 means the default key) and written as "#"
// and the hexadecimal code of each character, two digits at least. The path
// travels as its UTF-8 bytes, so no letter of it is lost.
QString DoEncodeTolvar2DbName_Int(const QString &text, quint16 key);

// The encoded name of a database path for the redirector on `server`
// ("host" or "host/port", port 3050 by default): the enciphered path, a
// blank and the new handshake number. When the redirector cannot be reached,
// does not answer in time or the port is no number, the path unchanged.
QString DoEncodeTolvar2DbName(const QString &path, const QString &server);
