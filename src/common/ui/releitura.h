#pragma once
// A screen brought back to the front while still loaded (a menu or another screen finds it open,
// or it gets the keyboard again: an editor over it closed, the user came back from another
// program or another copy of this one) shows its files as they are now: when a file its list or
// totals come from changed since it last read them (a commit by this copy of the program or
// another, a file restored or put in place), it reads them again. The version check is
// Db::versao's (common/figuras.h).
#include <QWidget>
#include <functional>
#include <vector>

namespace cavoro {

struct FileLayout;

// How a screen follows its files.
enum class Seguimento {
    AoVoltar,       // read again when brought back or given the keyboard again (lists)
    EnquantoAtiva,  // as well, while it has the keyboard, looked at every few seconds: figures
                    // another copy changes show without a click (the main window's and the menus' counters)
};

// The files screen `tela` shows rows or totals of, and how it reads them again (its listing as the
// user last asked for it). Their versions are taken now, before the screen's load step reads them;
// a screen calls it again at each listing of its own.
void acompanhaArquivos(QWidget* tela, std::vector<const FileLayout*> arquivos, std::function<void()> releia,
                       Seguimento seguimento = Seguimento::AoVoltar);

// `tela` is brought back: it reads its files again when one of them changed since. poeNaFrente
// calls it, and so does the screen's window getting the keyboard again; a screen without files
// does nothing.
void releSeMudou(QWidget* tela);

}  // namespace cavoro
