#pragma once
// Kinds, buttons and results of the one message service that every subsystem calls.

#include <QtGlobal>
#include <cstdint>
#include <initializer_list>

enum TMsgDlgType2 : std::uint8_t {
  mtWarning,
  mtError,
  mtInformation,
  mtConfirmation,
  mtCustom,
  mtTaskButtons
};
// A set of kinds: bit n = kind n.
using TMsgDlgTypes2 = std::uint8_t;

enum TMsgDlgBtn2 : std::uint8_t {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp,
  mbAlways,
  mbNever,
  mbCustom1,
  mbCustom2,
  mbCustom3,
  mbCustom4,
  mbCustom5,
};
// A set of buttons: bit n = button n.
using TMsgDlgButtons2 = std::uint32_t;

constexpr TMsgDlgButtons2 MsgDlgButtons(std::initializer_list<TMsgDlgBtn2> buttons) {
  TMsgDlgButtons2 set = 0;
  for (TMsgDlgBtn2 b : buttons) set |= TMsgDlgButtons2(1) << b;
  return set;
}
constexpr bool HasButton(TMsgDlgButtons2 set, TMsgDlgBtn2 b) {
  return (set >> b) & 1;
}
constexpr TMsgDlgTypes2 MsgDlgTypes(std::initializer_list<TMsgDlgType2> kinds) {
  TMsgDlgTypes2 set = 0;
  for (TMsgDlgType2 k : kinds) set = TMsgDlgTypes2(set | (1u << k));
  return set;
}
constexpr bool HasKind(TMsgDlgTypes2 set, TMsgDlgType2 k) {
  return (set >> k) & 1;
}

// Modal results.
enum : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 12,
  mrNoToAll = 13,
  mrYesToAll = 14,
};

// System icon numbers of the task dialog.
enum : int {
  tdiNone = 0,
  tdiError = 32513,
  tdiQuestion = 32514,
  tdiWarning = 32515,
  tdiInformation = 32516,
  tdiShield = 32518,
};
