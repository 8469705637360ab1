#pragma once
// The first opening of a folder's data files after an update, side by side.
#include <QStringList>
#include <vector>

namespace cavoro {

struct FileLayout;

// Opens each file of `arquivos` in the program folder by its layout (Db::open), each on a thread
// of its own, and keeps its connection for the screens that come next. The first opening after an
// update completes each file (its layout steps, key columns, kept counts and sums, seconds on a
// shop of some years): side by side the folder takes about the time of its biggest file instead
// of the sum of them all. A file already complete is only read. Returns one sentence per file that
// could not be opened (none is made anew that the start's check did not make).
QStringList abreArquivos(const std::vector<const FileLayout*>& arquivos);

}  // namespace cavoro
