#pragma once
// Test object that writes its name into a shared log when it dies, so tests see exactly which objects
// a collection destroyed, in which order, and that none died twice.

#include <QString>
#include <QStringList>
#include <memory>

#include "foundation/base_object.h"

class TTracked : public TBaseObject {
 public:
  TTracked(QString name, QStringList& deaths) : fName(std::move(name)), fDeaths(deaths) {}
  ~TTracked() override { fDeaths.append(fName); }
  const QString& Name() const { return fName; }

 private:
  QString fName;
  QStringList& fDeaths;
};

inline std::shared_ptr<TTracked> MakeTracked(const QString& name, QStringList& deaths) {
  return std::make_shared<TTracked>(name, deaths);
}
