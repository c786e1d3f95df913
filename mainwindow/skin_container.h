#pragma once
// The holder of the program's one skin manager and its internal skins. It is never shown; the main
// window creates it, switches the manager on with the user's skin and off when the program closes.

#include <QObject>
#include <QStringList>

#include "appframe/skin.h"

class TSkinContainerForm : public QObject {
  Q_OBJECT

 public:
  explicit TSkinContainerForm(QObject* parent = nullptr);
  ~TSkinContainerForm() override;

  // The names of the internal skins, in their order.
  static const QStringList& InternalSkinNames();

  TSkinManager sSkinManager1;
};

// The program's container, made (owned by the application) and handed to the skin functions on the
// first call.
TSkinContainerForm* GetSkinContainerForm();

// The stored "Skin" value: switches the manager on with that skin name when it is not empty.
void ActivateStoredSkin(const QString& Value);
// What "Skin" stores: the skin name while the manager is on, else empty.
QString StoredSkinValue();
