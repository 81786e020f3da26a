// Small fixtures shared by the tests.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace vorda::test {

// A throw-away program folder with the sub-folders the program expects; VORDA_HOME
// points at it while the object lives.
class ProgramFolder {
 public:
  ProgramFolder();
  ~ProgramFolder();
  QString path() const;  // with a trailing '/'
  QString file(const QString& relative) const { return path() + relative; }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QByteArray oldHome_;
  bool hadHome_ = false;
};

// The program folder laid out by the build (shipped enciphered data files).
QString BuiltProgramFolder();
// The source tree (for fixtures under tests/).
QString SourceDir();

// Copies a folder's files and sub-folders into another (made as needed).
void CopyFolder(const QString& from, const QString& to);

// Sets the modification times of a file, or of a folder and all it holds, that many
// seconds back (what a clean-up that spares young entries must see as old). False when
// one could not be set.
bool AgeEntry(const QString& path, int seconds);

QByteArray ReadFile(const QString& path);
void WriteFile(const QString& path, const QByteArray& data);

}  // namespace vorda::test
