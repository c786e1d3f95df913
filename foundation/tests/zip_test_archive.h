#pragma once
// Writes small zip archives byte by byte for the zipper's tests, so that every case (encrypted
// entries, hostile names, links, damaged checksums) is made here rather than taken from elsewhere.

#include <QByteArray>
#include <vector>

struct TestZipEntry {
  QByteArray name;
  QByteArray content;
  QByteArray password;   // traditional PKWARE encryption when not empty
  quint32 unixMode = 0;  // file type and permissions; 0 for an entry made on DOS
  bool damagedCrc = false;
};

// A zip archive of stored (uncompressed) entries.
QByteArray BuildTestZip(const std::vector<TestZipEntry>& entries);

// A password other than the entry's own that still passes the one-byte password check of its
// encryption header, so that reading with it fails only at the CRC test.
QByteArray WrongPasswordPassingHeaderCheck(const TestZipEntry& entry);

// Rewrites the unpacked size that a zip archive declares for the entry Name, in its local header
// and in the central directory, leaving the data as it is.
void SetDeclaredSize(QByteArray& archive, const QByteArray& name, quint32 size);
