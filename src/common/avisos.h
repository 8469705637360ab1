#pragma once
// Announcements that a data file changed. The data layer announces every file whose change was
// committed (once per commit, by its file name "cavoro13.Mdb"), so writers do nothing; whoever
// shows something computed from a file (a menu's counter, the main window's day totals) observes
// the files it reads and computes again.
#include <QString>
#include <QStringList>
#include <functional>

namespace cavoro {

using Observador = std::function<void(const QString& arquivo)>;

// Calls `f` after every committed change of one of `arquivos` (file names; case does not matter),
// on the program's main thread. Returns the handle deixaDeObservar takes.
int observaArquivos(const QStringList& arquivos, Observador f);
void deixaDeObservar(int id);

// Announces a committed change of `arquivo` (a file name or a path). The data layer calls it.
void anunciaMudanca(const QString& arquivo);

// Observes for as long as the object lives (a form's member).
class Observacao {
public:
    Observacao() = default;
    Observacao(const QStringList& arquivos, Observador f) : id_(observaArquivos(arquivos, std::move(f))) {}
    ~Observacao() { deixaDeObservar(id_); }
    Observacao(const Observacao&) = delete;
    Observacao& operator=(const Observacao&) = delete;

private:
    int id_ = 0;
};

}  // namespace cavoro
