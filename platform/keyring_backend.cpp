// The keyring backend over QtKeychain. Its jobs answer through the event loop; a call runs a local
// loop until the job finishes or the time is up.

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/secret_store.h"

namespace {

class TKeyringBackend : public TSecretBackend {
 public:
  TKeyringBackend(QString Service, int TimeOutMs) : fService(std::move(Service)), fTimeOutMs(TimeOutMs) {}

  bool Write(const QString& Key, const QString& Secret) override {
    auto* job = new QKeychain::WritePasswordJob(fService);
    job->setKey(Key);
    job->setTextData(Secret);
    return Run(job) == QKeychain::NoError;
  }

  std::optional<QString> Read(const QString& Key) override {
    auto* job = new QKeychain::ReadPasswordJob(fService);
    job->setKey(Key);
    QString text;
    const QKeychain::Error e = Run(job, [&text, job] { text = job->textData(); });
    if (e == QKeychain::NoError) return text;
    if (e == QKeychain::EntryNotFound) return QString();
    return std::nullopt;
  }

  bool Remove(const QString& Key) override {
    auto* job = new QKeychain::DeletePasswordJob(fService);
    job->setKey(Key);
    const QKeychain::Error e = Run(job);
    return e == QKeychain::NoError || e == QKeychain::EntryNotFound;
  }

 private:
  // The job's result, or OtherError when the keyring is gone or did not answer in time. Done runs
  // on success, before the finished job is deleted; a job still running deletes itself later.
  QKeychain::Error Run(QKeychain::Job* job, const std::function<void()>& Done = nullptr) {
    if (fGone) {
      delete job;
      return QKeychain::OtherError;
    }
    job->setAutoDelete(false);
    job->setInsecureFallback(false);  // never a plain-text file instead of the keyring
    auto result = std::make_shared<std::optional<QKeychain::Error>>();
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [result, &loop](QKeychain::Job* j) {
      *result = j->error();
      loop.quit();
    });
    QTimer::singleShot(fTimeOutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!result->has_value()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!result->has_value()) {
      fGone = true;
      QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
      return QKeychain::OtherError;
    }
    const QKeychain::Error e = **result;
    if (e == QKeychain::NoError && Done) Done();
    delete job;
    if (e == QKeychain::NoBackendAvailable || e == QKeychain::AccessDeniedByUser) fGone = true;
    return e;
  }

  QString fService;
  int fTimeOutMs;
  bool fGone = false;
};

}  // namespace

std::unique_ptr<TSecretBackend> MakeKeyringBackend(const QString& Service, int TimeOutMs) {
  return std::make_unique<TKeyringBackend>(Service, TimeOutMs);
}
