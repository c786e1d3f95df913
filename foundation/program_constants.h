#pragma once
// The program's own texts that ship enciphered (XTEA, see xtea_enc.h): the web library's address, its
// request-signing constant and the contact named when the program cannot start. The start-up step
// "QvConst" deciphers them; the key text is the value "ConstantsKey" of section "Settings" of the
// settings store, the shipped key when that is not set.

#include <QString>

enum class TProgramConstant { LibraryBaseAddress, RequestSigningConstant, SupportContact };

// Deciphers every constant again with the current key text. A constant that does not decipher
// (a wrong key) is logged and left empty.
void DecipherProgramConstants();

// The deciphered text; a program whose start-up has not deciphered them yet deciphers them first.
QString ProgramConstant(TProgramConstant Which);
