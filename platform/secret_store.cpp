/*
 * Keeps secrets in a keyring backend and falls back to memory for those it did not take. Get looks
 * in fRunOnly first, and fAvailable follows the latest backend answer.
 */
#include "platform/secret_store.h"

TSecretStore::TSecretStore(std::unique_ptr<TSecretBackend> Backend) : fBackend(std::move(Backend)) {}

bool TSecretStore::Put(const QString& Key, const QString& Secret) {
  // An older run-only secret would otherwise hide the one now written to the keyring.
  fRunOnly.remove(Key);
  if (Secret.isEmpty()) {
    if (fBackend) fAvailable = fBackend->Remove(Key);
    return true;
  }
  fAvailable = fBackend && fBackend->Write(Key, Secret);
  if (!fAvailable) fRunOnly.insert(Key, Secret);
  return fAvailable;
}

QString TSecretStore::Get(const QString& Key) {
  if (auto it = fRunOnly.constFind(Key); it != fRunOnly.constEnd()) return *it;
  if (!fBackend) {
    fAvailable = false;
    return {};
  }
  const std::optional<QString> v = fBackend->Read(Key);
  fAvailable = v.has_value();
  return v.value_or(QString());
}

namespace {

constexpr int kKeyringTimeOutMs = 3000;

std::unique_ptr<TSecretStore>& StoreSlot() {
  static std::unique_ptr<TSecretStore> store;
  return store;
}

}  // namespace

TSecretStore& GetSecretStore() {
  auto& slot = StoreSlot();
  if (!slot)
    slot = std::make_unique<TSecretStore>(MakeKeyringBackend(QStringLiteral("Quivert"), kKeyringTimeOutMs));
  return *slot;
}

// The old store goes with its run-only secrets, and references from earlier GetSecretStore calls
// become invalid.
void SetSecretBackend(std::unique_ptr<TSecretBackend> Backend) {
  if (Backend)
    StoreSlot() = std::make_unique<TSecretStore>(std::move(Backend));
  else
    StoreSlot().reset();
}
