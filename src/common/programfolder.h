#pragma once
// The program folder: the folder of the running program, holding its data files, layouts and
// pictures. Names inside it are found without regard to case, with "\" read as "/".
#include <QString>

namespace cavoro {

QString pastaPrograma();
// Tests and tools point the program at another folder (a temporary one in every test).
void definePastaPrograma(const QString& path);
// Full path of a name inside the program folder: an existing entry whose name differs only by
// case is found; a missing one keeps the spelling given.
QString caminho(const QString& nome);
// The same inside any folder.
QString resolveEm(const QString& pasta, const QString& nome);
// After a file was written whole under its final name (a rename over the old one), its folder's
// entry must reach the disk too, or a power cut can bring back the old file or none. False when
// the folder cannot be synced.
bool sincronizaPastaDe(const QString& arquivo);

}  // namespace cavoro
