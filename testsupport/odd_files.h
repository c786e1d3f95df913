#pragma once
// What may lie at a file's name instead of a sound regular file, for the tests of code that opens
// the user's own files (settings, log, lock). Each maker puts its thing at path and tells whether
// it could; links point beside path ("<path>.target", "<path>.nowhere").

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <functional>
#include <vector>

namespace testsupport {

struct TOddFile {
  const char* what;
  std::function<bool(const QString& path)> make;
};

inline bool MakeFileWith(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline bool MakePipe(const QString& path) {
  return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A pipe, a folder, a link to a pipe and a dangling link: none may be read or written through.
inline std::vector<TOddFile> NonRegularFiles() {
  return {{"pipe", MakePipe},
          {"folder", [](const QString& p) { return QDir().mkdir(p); }},
          {"link to a pipe",
           [](const QString& p) { return MakePipe(p + ".target") && QFile::link(p + ".target", p); }},
          {"dangling link", [](const QString& p) { return QFile::link(p + ".nowhere", p); }}};
}

// Lock files nobody can read a holder from: damaged, empty, a folder, a dangling link.
inline std::vector<TOddFile> UnreadableLockFiles() {
  return {{"garbage", [](const QString& p) { return MakeFileWith(p, "\x01\x02 not a lock\n\xff"); }},
          {"empty", [](const QString& p) { return MakeFileWith(p, {}); }},
          {"folder", [](const QString& p) { return QDir().mkdir(p); }},
          {"dangling link", [](const QString& p) { return QFile::link(p + ".nowhere", p); }}};
}

}  // namespace testsupport
