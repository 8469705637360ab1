#pragma once
// Figures worked out from whole data files (the balance of the whole cash book, the documents of
// every stock movement) without making a screen wait on the history. A figure is kept while the
// files it reads stay the same (Db::versao: any commit by any copy of the program, and a file
// replaced, restored or emptied, changes it); otherwise it is worked out on a thread of its own
// while the screen shows at once, and reaches the screen when ready.
#include "common/db.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace cavoro {

struct PedidoDeFigura {
    QString chave;                            // names the figure ("financeiro.N3")
    std::vector<const FileLayout*> arquivos;  // the files it is worked out from
    std::function<QString()> calcula;         // runs off the screen's thread; throws on a failure
};

// Hands the figure to `pronto` on the main thread: before returning (true) when it is kept for
// the files as they are now, else later (false), once `calcula` ran off the main thread, unless
// `dono` is gone by then. A failure hands `falha` the error's text instead. The same figure asked
// again while it is being worked out for the same files waits for that one computation.
bool pedeFigura(const PedidoDeFigura& p, QObject* dono, std::function<void(const QString&)> pronto,
                std::function<void(const QString&)> falha);

// The versions (Db::versao) of the files together, or empty when one of them cannot say (then
// nothing read from them can be kept). Throws DbError when a file cannot be opened.
QByteArray versoesDosArquivos(const std::vector<const FileLayout*>& arquivos);

// Waits until no figure is being worked out and, on the main thread, hands over those that
// finished (a test's end, a program folder about to change, the program's end).
void aguardaFiguras();

// Forgets every kept figure (a program folder that changed).
void esqueceFiguras();

}  // namespace cavoro
