#pragma once
// What the screen shows while the data layer brings an existing data file up to date: the layout
// steps, key columns and kept totals it lacks, filled over its whole history (a copy of an older
// version put in place while the program runs; on a shop of some years, seconds). The shell puts
// the loader up meanwhile. The data layer calls it on the thread that opens the file, holding no
// lock on any file.
#include <QString>
#include <functional>

namespace cavoro {

// `aviso(nomeDoArquivo)` runs before the work and returns what runs once it ended (empty: nothing).
using AvisoDeAtualizacao = std::function<std::function<void()>(const QString& nomeDoArquivo)>;
void defineAvisoDeAtualizacao(AvisoDeAtualizacao aviso);

}  // namespace cavoro
