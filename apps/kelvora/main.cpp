#include <QApplication>

#include "mainwindow/workbench_windows.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("Kelvora"));

  kelvora::WorkbenchWindows workbench;
  kelvora::MainForm& form = workbench.Main();
  // The program lives exactly as long as the main window.
  QObject::connect(&form, &kelvora::MainForm::WindowClosed, &application, &QApplication::quit,
                   Qt::QueuedConnection);
  workbench.Load();
  form.showMaximized();
  return application.exec();
}
