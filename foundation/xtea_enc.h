#pragma once
// XTEA (64-bit blocks, 128-bit key, 32 cycles, words big-endian) over the UTF-16 bytes of a text. The
// program keeps a few of its own texts enciphered this way and deciphers them at start-up.
//
// Enciphered form: Base64 of an 8-byte starting block followed by the blocks of the text's UTF-16
// (little-endian) bytes, padded to whole blocks with 1 to 8 bytes that each hold the pad length,
// chained block by block (each plain block is XOR-ed with the cipher block before it). The key of a
// key text is the first 16 of its UTF-16 bytes, zero-filled.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

using TXTEABlock = std::array<std::uint32_t, 2>;
using TXTEAKey = std::array<std::uint32_t, 4>;

void XTEAEncipherBlock(TXTEABlock& v, const TXTEAKey& key);
void XTEADecipherBlock(TXTEABlock& v, const TXTEAKey& key);

TXTEAKey XTEAKeyOfText(const QString& KeyText);

// A new random starting block each call, so that the same text never enciphers the same way twice.
QString XTEAEncrypt(const QString& Text, const QString& KeyText);
// Nothing for a text that is not of the enciphered form, or whose padding shows a wrong key.
std::optional<QString> XTEADecrypt(const QString& Data, const QString& KeyText);
