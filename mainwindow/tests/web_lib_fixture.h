#pragma once
// Search replies of the web library for the page tests: ordinary files and files whose names and
// author try to break out of the page (markup, a closed script string, a console command).

#include <QByteArray>

#include "mainwindow/web_library.h"

namespace weblibtests {

inline QByteArray OrdinaryReply() {
  return (kSearchMarker + R"(
7 "late.bike.qvk" "Late" 2022 2024-03-01 10:00:00 "ann" 150 160 5 1 3 -
8 "early.qvk" "Early" 0 2021-01-15 08:30:00 "Bob" 120 130 1 0 2 -
9 "middle.qvk" "Middle" 0 2022-06-15 12:00:00 "Cid" 100 100 0 0 1 -
)")
      .toUtf8();
}

inline QByteArray HostileReply() {
  return (kSearchMarker + R"(
11 "x');console.log('#REFRESH');//.qvk" "A" 0 2024-03-01 10:00:00 "<script>console.log('#MYFILES')</script>" 150 160 2 1 3 -
12 "<img src=x onerror=console.log('#ALLFILES')>.qvk" "B" 0 2024-03-02 10:00:00 "&amp; %tablecontent% </td>" 150 160 2 1 3 -
)")
      .toUtf8();
}

}  // namespace weblibtests
