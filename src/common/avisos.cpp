#include "common/avisos.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <exception>
#include <map>

namespace cavoro {
namespace {

struct Inscricao {
    QStringList arquivos;  // lower case
    Observador f;
};

QMutex& trava() {
    static QMutex m;
    return m;
}
std::map<int, Inscricao>& inscricoes() {
    static std::map<int, Inscricao> m;
    return m;
}
int& ultimo() {
    static int n = 0;
    return n;
}

void entrega(const QString& nome) {
    std::vector<Observador> fs;
    {
        QMutexLocker l(&trava());
        for (const auto& [id, i] : inscricoes())
            if (i.arquivos.contains(nome)) fs.push_back(i.f);
    }
    // Copies: an observer may stop observing (or a form unload) while it runs. What an observer
    // fails to compute is its own to report: the write it follows is stored by then and never
    // turns into a failure.
    for (const Observador& f : fs) {
        try {
            f(nome);
        } catch (const std::exception&) {
        }
    }
}

}  // namespace

int observaArquivos(const QStringList& arquivos, Observador f) {
    QStringList baixos;
    for (const QString& a : arquivos) baixos << a.toLower();
    QMutexLocker l(&trava());
    const int id = ++ultimo();
    inscricoes()[id] = {baixos, std::move(f)};
    return id;
}

void deixaDeObservar(int id) {
    QMutexLocker l(&trava());
    inscricoes().erase(id);
}

void anunciaMudanca(const QString& arquivo) {
    const QString nome = QFileInfo(arquivo).fileName().toLower();
    {
        QMutexLocker l(&trava());
        if (inscricoes().empty()) return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, [nome] { entrega(nome); }, Qt::QueuedConnection);
        return;
    }
    entrega(nome);
}

}  // namespace cavoro
