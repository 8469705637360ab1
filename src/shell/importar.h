#pragma once
// The import from a previous system, run by F10 of the support menu: asks for the products, then
// for the clients, imports each from the Access files in the IMPORTAR folder, and ends the program
// in every case (encerraPrograma of common/ui/saidas.h).
#include "shell/leitor_mdb.h"

#include <functional>
#include <memory>

namespace cavoro {

// The opener the support menu calls on F10.
void importaDoSistemaAnterior();

// How a source file is opened: its full path and the name shown in messages. Real Access files
// through libmdb unless a test put another source behind the reading interface (nullptr gives
// libmdb back).
using AbreFonte = std::function<std::unique_ptr<FonteTabelas>(const QString& caminho, const QString& nome)>;
void defineAbreFonteImportacao(AbreFonte abre);

}  // namespace cavoro
