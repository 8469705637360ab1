#include "shell/inicia.h"

#include "shell/telas.h"
#include "shell/arquivos_programa.h"

#include "common/abertura.h"
#include "common/atualizacao.h"
#include "common/db.h"
#include "common/ui/dialogs.h"
#include "common/programfolder.h"
#include "settings/configuracoes.h"
#include "shell/inicio.h"
#include "shell/login.h"
#include "shell/menus.h"
#include "common/ui/saidas.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <chrono>
#include <future>

namespace cavoro {
namespace {

// Why the program cannot keep the shop's data in its folder, naming the folder (or the settings
// file) that may not be written; empty when it can.
QString semGravacao() {
    const QFileInfo pasta(pastaPrograma());
    if (!pasta.isWritable())
        return QStringLiteral("A pasta do programa %1 não permite gravação: os dados da loja não podem ser guardados.")
                   .arg(QDir::toNativeSeparators(pasta.absoluteFilePath())) +
               QStringLiteral("\r\nDê ao usuário deste computador permissão de gravação nela e abra o programa de novo.");
    // A file left read-only (copied from a disc, or by another user of an earlier version) is
    // sound: it is named for what it is, never sent to a backup.
    const QStringList arquivos = arquivosSemGravacao(pasta.absoluteFilePath());
    if (arquivos.isEmpty()) return {};
    QStringList frases;
    for (const QString& a : arquivos)
        frases << QStringLiteral("O arquivo de dados %1 não permite gravação: os dados da loja não podem ser guardados.")
                      .arg(QDir::toNativeSeparators(a));
    return frases.join(QStringLiteral("\r\n")) +
           (arquivos.size() == 1
                ? QStringLiteral("\r\nDê ao usuário deste computador permissão de gravação nele e abra o programa de novo.")
                : QStringLiteral("\r\nDê ao usuário deste computador permissão de gravação neles e abra o programa de novo."));
}

const QString kRestaure = QStringLiteral("\r\nRestaure o arquivo de um backup ou chame o suporte.");

// The page check of the start, running behind the first window: what it finds is shown the moment
// it is known.
struct PaginasDaPartida {
    std::future<QStringList> resultado;
    QTimer* espera = nullptr;
};
PaginasDaPartida& paginasDaPartida() {
    static PaginasDaPartida p;
    return p;
}

void entregaPaginas() {
    PaginasDaPartida& p = paginasDaPartida();
    if (p.espera) {
        p.espera->stop();
        p.espera->deleteLater();
        p.espera = nullptr;
    }
    if (!p.resultado.valid()) return;
    const QStringList danificados = p.resultado.get();
    if (!danificados.isEmpty()) dialogs().mensagem(danificados.join(QStringLiteral("\r\n")) + kRestaure);
}

// A data file brought up to date while windows are up (a copy of an older version put in its
// place): a window with the loader's words stays on the screen while that work holds the program,
// which never looks dead meanwhile. At the start the loader itself is up already.
std::function<void()> mostraAtualizacao(const QString& arquivo) {
    if (!qApp || QThread::currentThread() != qApp->thread()) return {};
    if (carregado<inicia>() && form<inicia>().isVisible()) return {};
    bool janela = false;
    for (const QWidget* w : QApplication::topLevelWidgets()) janela = janela || w->isVisible();
    if (!janela) return {};
    auto* aviso = new QLabel(QStringLiteral("Atualizando o arquivo de dados %1.\nAguarde...").arg(arquivo));
    aviso->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    aviso->setFrameStyle(QFrame::Box);
    aviso->setMargin(24);
    aviso->setAlignment(Qt::AlignCenter);
    aviso->adjustSize();
    centraliza(aviso);
    aviso->show();
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 300 && !(aviso->windowHandle() && aviso->windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    aviso->repaint();
    return [aviso] {
        aviso->close();
        delete aviso;
    };
}

}  // namespace

void aguardaVerificacaoDaPartida() {
    if (paginasDaPartida().resultado.valid()) entregaPaginas();
}

inicia::inicia() : Form(QStringLiteral("inicia")) {
    setWindowTitle(QStringLiteral("Carregando....."));
    setFixedSize(4005 / 15, 765 / 15);
}

void inicia::carrega() {
    enum { Nenhuma, Entrada, Janela } escolha = Nenhuma;
    if (const QString motivo = semGravacao(); !motivo.isEmpty()) {
        dialogs().mensagem(motivo);
        encerraPrograma();
        return;
    }
    // A data file that is empty, lost, of a newer program or that cannot be opened is named before
    // the main window opens, the settings file among them, and none is made anew. Every page of
    // every file is read back behind the first window (on a big folder that takes longer than the
    // rest of the start): a damage found there is told as soon as it is known, and from then on the
    // writes and the backup refuse that file.
    aguardaVerificacaoDaPartida();
    QStringList ilegiveis = verificaArquivosDados(pastaPrograma(), &paginasDaPartida().resultado);
    if (ilegiveis.isEmpty()) {
        // Secrets never travel with a backup: a restored folder's sealed settings read empty.
        QStringList semSegredo;
        try {
            semSegredo = segredosDeOutraInstalacao();
        } catch (const DbError&) {
        }
        if (!semSegredo.isEmpty())
            dialogs().mensagem(QStringLiteral("Estas configurações foram gravadas em outra instalação do programa e estão "
                                              "vazias: %1.\r\nOs segredos não são copiados pelo backup; um backup "
                                              "restaurado não os traz. Digite-os de novo nas configurações.")
                                   .arg(semSegredo.join(QStringLiteral(", "))));
    }
    try {
        const Registro e = leEmpresa();
        if (!e.vazio()) {
            const QString opcao = e[QStringLiteral("Check2")];
            if (opcao == QStringLiteral("1")) escolha = Entrada;
            else if (opcao == QStringLiteral("0")) escolha = Janela;
        }
    } catch (const DbError& e) {
        // The option could not be read: signing in is the safe way on.
        if (!ilegiveis.contains(e.mensagem)) ilegiveis << e.mensagem;
        escolha = Entrada;
    }
    if (!ilegiveis.isEmpty()) {
        // Already a damaged folder: every damaged file is named in one message.
        ilegiveis << paginasDaPartida().resultado.get();
        dialogs().mensagem(ilegiveis.join(QStringLiteral("\r\n")) + kRestaure);
    } else {
        auto* espera = new QTimer(qApp);
        paginasDaPartida().espera = espera;
        QObject::connect(espera, &QTimer::timeout, espera, [] {
            if (paginasDaPartida().resultado.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
                entregaPaginas();
        });
        espera->start(50);
    }
    if (escolha != Nenhuma) mostraEnquantoAbre();
    // With the loader on the screen: every file opened once, side by side, so that the first start
    // after an update completes them all in about the time of the biggest (what fails is told again
    // by the screen that opens that file).
    if (ilegiveis.isEmpty()) abreArquivos(arquivosDoPrograma());
    if (escolha == Entrada) {
        form<login>().show();
        descarrega();
    } else if (escolha == Janela) {
        inicio& janela = form<inicio>();
        if (!janela.encerrado()) janela.show();
        descarrega();
    }
}

void inicia::mostraEnquantoAbre() {
    // The first window opens its files, and the first opening after an update fills what a file
    // keeps for its figures (on a shop of some years, seconds): the loader stays on the screen
    // meanwhile, painted before that work holds the program, so the start never looks dead.
    centraliza(this);
    show();
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 300 && !(windowHandle() && windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int iniciaPrograma(QApplication& app) {
    // Qt's own windows (the file dialog, the print preview, the standard buttons) in Portuguese.
    auto* traducao = new QTranslator(&app);
    if (traducao->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traducao);
    instalaComportamentoDosForms();
    registraTodasAsTelas();
    registraArquivosDoPrograma();
    defineAvisoDeAtualizacao(mostraAtualizacao);
    try {
        carregaConfigCupom();
    } catch (const DbError&) {
        // An unreadable settings file is reported by the loader below; receipts keep their defaults.
    }
    inicia& loader = form<inicia>();
    if (carregado<inicia>()) {
        centraliza(&loader);
        loader.show();
    }
    return app.exec();
}

}  // namespace cavoro
