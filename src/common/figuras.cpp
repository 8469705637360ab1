/*
 * Answers a request from the kept figures when the versions of the files still match, otherwise
 * runs the calculation on a detached thread and posts the result to the application object. One
 * mutex guards the kept figures, the computations under way and the count of running threads.
 * Callbacks run outside that mutex, so a screen may ask for another figure from inside one.
 */
#include "common/figuras.h"

#include "common/programfolder.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace cavoro {
namespace {

struct Entrega {
    QPointer<QObject> dono;
    std::function<void(const QString&)> pronto, falha;
};

// `entregas` holds the later askers only; the delivery of the request that started the thread
// travels with the thread.
struct EmCurso {
    QByteArray versoes;
    std::vector<Entrega> entregas;
};

struct Estado {
    std::mutex m;
    std::condition_variable fim;
    int rodando = 0;
    std::map<QString, std::pair<QByteArray, QString>> guardadas;  // key: versions, figure
    std::map<QString, EmCurso> emCurso;
};

Estado& estado() {
    static Estado* e = new Estado;  // never destroyed: a late thread may still touch it at the end
    return *e;
}

// `falha` may be empty, `pronto` may not: calling an empty std::function throws.
void entrega(const std::vector<Entrega>& es, bool ok, const QString& texto) {
    for (const Entrega& e : es) {
        if (e.dono.isNull()) continue;
        if (ok) e.pronto(texto);
        else if (e.falha) e.falha(texto);
    }
}

}  // namespace

// Each file adds its path and its version, so the same version under another path compares as
// different. An empty list also gives an empty result.
QByteArray versoesDosArquivos(const std::vector<const FileLayout*>& arquivos) {
    QByteArray v;
    for (const FileLayout* l : arquivos) {
        const Db db = Db::open(*l);
        const QByteArray x = db.versao();
        if (x.isEmpty()) return {};
        v += db.path().toUtf8() + '\n' + x + '\n';
    }
    return v;
}

bool pedeFigura(const PedidoDeFigura& p, QObject* dono, std::function<void(const QString&)> pronto,
                std::function<void(const QString&)> falha) {
    // The folder is part of the key: the same figure asked for in another program folder is a
    // separate entry.
    const QString chave = pastaPrograma() + u'|' + p.chave;
    // Taken before the reading: a change that comes between is read again next time.
    QByteArray versoes;
    try {
        versoes = versoesDosArquivos(p.arquivos);
    } catch (const DbError& e) {
        if (falha) falha(e.mensagem);
        return true;
    }
    Estado& s = estado();
    Entrega nova{dono, std::move(pronto), std::move(falha)};
    {
        std::unique_lock l(s.m);
        // With empty versions the request neither uses a kept figure nor joins a running one; it
        // is calculated each time.
        if (!versoes.isEmpty()) {
            auto g = s.guardadas.find(chave);
            if (g != s.guardadas.end() && g->second.first == versoes) {
                // Copied before unlocking, since the entry may be replaced or cleared once the
                // mutex is free.
                const QString figura = g->second.second;
                l.unlock();
                nova.pronto(figura);
                return true;
            }
            auto c = s.emCurso.find(chave);
            if (c != s.emCurso.end() && c->second.versoes == versoes) {
                c->second.entregas.push_back(std::move(nova));
                return false;
            }
        }
        // Counted under the lock before the thread exists, so a waiter cannot see zero in between.
        if (s.rodando++ == 0) {
            static bool registrado = false;
            if (!registrado && QCoreApplication::instance()) {
                registrado = true;
                // The program's end waits for the threads still reading (nothing is handed over then).
                qAddPostRoutine([] {
                    Estado& e = estado();
                    std::unique_lock w(e.m);
                    e.fim.wait(w, [&] { return e.rodando == 0; });
                });
            }
        }
        if (!versoes.isEmpty()) s.emCurso[chave] = {versoes, {}};
    }
    std::vector<Entrega> sozinha;
    sozinha.push_back(std::move(nova));
    // The thread owns copies of what it needs; whatever `calcula` refers to must outlive the
    // calculation.
    std::thread([chave, versoes, calcula = p.calcula, sozinha = std::move(sozinha)]() mutable {
        bool ok = true;
        QString texto;
        try {
            texto = calcula();
        } catch (const DbError& e) {
            ok = false;
            texto = e.mensagem;
        } catch (const std::exception& e) {
            ok = false;
            texto = QString::fromUtf8(e.what());
        }
        Estado& s = estado();
        std::vector<Entrega> todas = std::move(sozinha);
        {
            std::lock_guard l(s.m);
            auto c = s.emCurso.find(chave);
            if (!versoes.isEmpty() && c != s.emCurso.end() && c->second.versoes == versoes) {
                for (Entrega& e : c->second.entregas) todas.push_back(std::move(e));
                s.emCurso.erase(c);
            }
            if (ok && !versoes.isEmpty()) s.guardadas[chave] = {versoes, texto};
        }
        // Posted before the count drops, so that aguardaFiguras finds the delivery already queued
        // when its wait ends.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [todas = std::move(todas), ok, texto] { entrega(todas, ok, texto); },
                                      Qt::QueuedConnection);
        std::lock_guard l(s.m);
        if (--s.rodando == 0) s.fim.notify_all();
    }).detach();
    return false;
}

void aguardaFiguras() {
    Estado& s = estado();
    {
        std::unique_lock l(s.m);
        s.fim.wait(l, [&] { return s.rodando == 0; });
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) QCoreApplication::sendPostedEvents(app, QEvent::MetaCall);
}

// A calculation still running stores its figure after this, so call aguardaFiguras first when none
// may remain.
void esqueceFiguras() {
    Estado& s = estado();
    std::lock_guard l(s.m);
    s.guardadas.clear();
}

}  // namespace cavoro
