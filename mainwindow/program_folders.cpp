#include "mainwindow/program_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace kelvora {

namespace {

// Whether a file can really be created there (permissions alone do not tell
// on every file system).
bool Writable(const QString& folder) {
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".kelvora-XXXXXX")));
  return probe.open();
}

}  // namespace

QString ChooseProgramFolder(const QString& name, const QString& program_folder,
                            const QString& user_data_folder) {
  const QString beside = QDir(program_folder).filePath(name);
  if (QFileInfo(beside).isDir() && Writable(beside)) return QDir::cleanPath(beside);
  const QString own = QDir::cleanPath(QDir(user_data_folder).filePath(name));
  QDir().mkpath(own);
  return own;
}

QString ProgramFolder(const QString& name) {
  return ChooseProgramFolder(name, QCoreApplication::applicationDirPath(),
                             QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

}  // namespace kelvora
