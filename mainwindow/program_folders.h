#pragma once

#include <QString>

namespace kelvora {

// The folder of one kind of file ("Mdf", "Sol", "Bmp", "Seq", "Per"):
// beside the program when that folder exists and can be written, as a
// portable copy has it; otherwise the same sub-folder of the user's data
// folder, created when first asked for.
QString ProgramFolder(const QString& name);

// The same rule for a given program folder and user data folder.
QString ChooseProgramFolder(const QString& name, const QString& program_folder,
                            const QString& user_data_folder);

}  // namespace kelvora
