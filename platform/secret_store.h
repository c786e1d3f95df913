#pragma once
// The user's secrets (the proxy password) live in the desktop's keyring, never in the settings
// file. Where no keyring answers (a session without one, a headless machine), a secret is kept in
// memory for this run only, and the store says so. Secrets are never logged.

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

// One keyring. Every call may wait for the keyring, but only for a bounded time.
class TSecretBackend {
 public:
  virtual ~TSecretBackend() = default;
  // False when the keyring did not take the secret.
  virtual bool Write(const QString& Key, const QString& Secret) = 0;
  // Nothing when the keyring did not answer; an empty text when it holds nothing under Key.
  virtual std::optional<QString> Read(const QString& Key) = 0;
  virtual bool Remove(const QString& Key) = 0;
};

class TSecretStore {
 public:
  explicit TSecretStore(std::unique_ptr<TSecretBackend> Backend);

  // Keeps Secret under Key (an empty one removes it); true when it is remembered beyond this run.
  bool Put(const QString& Key, const QString& Secret);
  QString Get(const QString& Key);
  // The last call reached the keyring; false once it failed to answer.
  bool KeyringAvailable() const { return fAvailable; }

 private:
  std::unique_ptr<TSecretBackend> fBackend;
  QHash<QString, QString> fRunOnly;  // what the keyring did not take
  bool fAvailable = true;
};

// The program's store over the desktop keyring, made on first use.
TSecretStore& GetSecretStore();
// Replaces the program's store by one over Backend (tests give a fake); null goes back to the keyring.
void SetSecretBackend(std::unique_ptr<TSecretBackend> Backend);

// The desktop keyring through QtKeychain, entries under Service; a call waits at most TimeOutMs,
// and after one that did not answer in time the keyring is not asked again in this run.
std::unique_ptr<TSecretBackend> MakeKeyringBackend(const QString& Service, int TimeOutMs);
