/*
 * Checks how a secret store and its keyring backend divide the work: a secret goes to the backend
 * while that is available, and otherwise stays with the store object itself. The fake backend's
 * state is held by a shared pointer, so a test can switch availability or look into the keyring
 * after the store has taken the backend over. The last test works through the program-wide store
 * instead.
 */
#include "platform/secret_store.h"

#include <gtest/gtest.h>

#include "platform/tests/fake_secret_backend.h"

namespace {

TEST(SecretStoreTest, KeyringKeepsTheSecretAndAnEmptyOneRemovesIt) {
  auto state = std::make_shared<TFakeSecretBackend::TState>();
  TSecretStore store(std::make_unique<TFakeSecretBackend>(state));
  EXPECT_TRUE(store.Put("proxy", "s3cret"));
  EXPECT_EQ(state->Secrets.value("proxy"), "s3cret");
  EXPECT_EQ(store.Get("proxy"), "s3cret");
  EXPECT_TRUE(store.KeyringAvailable());
  EXPECT_TRUE(store.Put("proxy", QString()));
  EXPECT_FALSE(state->Secrets.contains("proxy"));
  EXPECT_EQ(store.Get("proxy"), QString());
}

TEST(SecretStoreTest, WithoutAKeyringTheSecretLivesForTheRunOnly) {
  auto state = std::make_shared<TFakeSecretBackend::TState>();
  state->Available = false;
  TSecretStore store(std::make_unique<TFakeSecretBackend>(state));
  EXPECT_FALSE(store.Put("proxy", "s3cret"));
  EXPECT_FALSE(store.KeyringAvailable());
  EXPECT_EQ(store.Get("proxy"), "s3cret");
  // The keyring coming back later takes the next secret, and the run-only one is gone.
  state->Available = true;
  EXPECT_TRUE(store.Put("proxy", "other"));
  EXPECT_EQ(store.Get("proxy"), "other");
  EXPECT_TRUE(store.KeyringAvailable());
  // A store without any backend keeps nothing beyond the run.
  TSecretStore none(nullptr);
  EXPECT_FALSE(none.Put("k", "v"));
  EXPECT_EQ(none.Get("k"), "v");
  EXPECT_EQ(none.Get("absent"), QString());
  EXPECT_FALSE(none.KeyringAvailable());
}

TEST(SecretStoreTest, TheProgramStoreTakesAFakeAndGivesItBack) {
  {
    // The program-wide store works on this fake while the fake is in scope, so the end of the
    // block decides when the secret disappears.
    TFakeKeyring fake;
    GetSecretStore().Put("k", "v");
    EXPECT_EQ(fake.State->Secrets.value("k"), "v");
  }
  TFakeKeyring other(false);
  EXPECT_EQ(GetSecretStore().Get("k"), QString()) << "a new store starts empty";
}

}  // namespace
