#pragma once
// Root of the system's own non-visual classes (collections, point tables, polygons, solvers, the bike
// project). It carries no state; its virtual destructor lets owners free any object through the root.

#include <QString>

class TBaseObject {
 public:
  TBaseObject() = default;
  TBaseObject(const TBaseObject&) = default;
  TBaseObject(TBaseObject&&) = default;
  TBaseObject& operator=(const TBaseObject&) = default;
  TBaseObject& operator=(TBaseObject&&) = default;
  virtual ~TBaseObject() = default;

  // Report of object statistics for the main window's diagnostics key; nothing is collected, so it
  // is empty and the main window shows nothing.
  static QString Statistics();
};
