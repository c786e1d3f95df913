#pragma once
// A keyring for tests: a map, or, with Available false, one that never answers.

#include <QMap>

#include "platform/secret_store.h"

class TFakeSecretBackend : public TSecretBackend {
 public:
  // Shared, so that a test can look into a store that owns the backend.
  struct TState {
    bool Available = true;
    QMap<QString, QString> Secrets;
    int Calls = 0;
  };

  explicit TFakeSecretBackend(std::shared_ptr<TState> State) : fState(std::move(State)) {}

  bool Write(const QString& Key, const QString& Secret) override {
    ++fState->Calls;
    if (!fState->Available) return false;
    fState->Secrets[Key] = Secret;
    return true;
  }
  std::optional<QString> Read(const QString& Key) override {
    ++fState->Calls;
    if (!fState->Available) return std::nullopt;
    return fState->Secrets.value(Key);
  }
  bool Remove(const QString& Key) override {
    ++fState->Calls;
    if (!fState->Available) return false;
    fState->Secrets.remove(Key);
    return true;
  }

 private:
  std::shared_ptr<TState> fState;
};

// Gives the program's store a fake keyring for the test's life, then the real one back.
class TFakeKeyring {
 public:
  explicit TFakeKeyring(bool Available = true) : State(std::make_shared<TFakeSecretBackend::TState>()) {
    State->Available = Available;
    SetSecretBackend(std::make_unique<TFakeSecretBackend>(State));
  }
  ~TFakeKeyring() { SetSecretBackend(nullptr); }
  TFakeKeyring(const TFakeKeyring&) = delete;
  TFakeKeyring& operator=(const TFakeKeyring&) = delete;

  std::shared_ptr<TFakeSecretBackend::TState> State;
};
