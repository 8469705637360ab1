#pragma once
// A screen brought back to the front while still loaded (a menu or another screen finds it open)
// shows its files as they are now: when a file its list or totals come from changed since it last
// read them (a commit by this copy of the program or another, a file restored), it reads them
// again. The version check is Db::versao's (common/figuras.h).
#include <QWidget>
#include <functional>
#include <vector>

namespace cavoro {

struct FileLayout;

// The files screen `tela` shows rows or totals of, and how it reads them again (its listing as the
// user last asked for it). Their versions are taken now, before the screen's load step reads them.
void acompanhaArquivos(QWidget* tela, std::vector<const FileLayout*> arquivos, std::function<void()> releia);

// `tela` is brought back: it reads its files again when one of them changed since. poeNaFrente
// calls it; a screen without files does nothing.
void releSeMudou(QWidget* tela);

}  // namespace cavoro
