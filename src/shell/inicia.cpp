#include "shell/inicia.h"

#include "shell/telas.h"

#include "common/db.h"
#include "common/ui/dialogs.h"
#include "common/programfolder.h"
#include "settings/configuracoes.h"
#include "shell/inicio.h"
#include "shell/login.h"
#include "shell/menus.h"
#include "common/ui/saidas.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace cavoro {
namespace {

// The settings file cannot be opened for use when the program folder (or the file) may not be
// written.
bool arquivoInacessivel() {
    const QFileInfo pasta(pastaPrograma());
    const QFileInfo arquivo(caminho(QStringLiteral("cavoro1.Mdb")));
    if (arquivo.exists()) return !arquivo.isWritable() || !pasta.isWritable();
    return !pasta.isWritable();
}

}  // namespace

inicia::inicia() : Form(QStringLiteral("inicia")) {
    setWindowTitle(QStringLiteral("Carregando....."));
    setFixedSize(4005 / 15, 765 / 15);
}

void inicia::carrega() {
    enum { Nenhuma, Entrada, Janela } escolha = Nenhuma;
    if (arquivoInacessivel()) {
        dialogs().mensagem(QStringLiteral("Clique com o botão direito do mouse sobre a ícone de acesso do sistema e "
                                          "depois clique em Executar como administrador."));
        encerraPrograma();
        return;
    }
    // A data file that cannot be opened or read is named before anything else opens; the
    // settings file among them.
    QStringList ilegiveis = verificaArquivosDados(pastaPrograma());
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
    if (!ilegiveis.isEmpty())
        dialogs().mensagem(ilegiveis.join(QStringLiteral("\r\n")) +
                           QStringLiteral("\r\nRestaure o arquivo de um backup ou chame o suporte."));
    if (escolha == Entrada) {
        form<login>().show();
        descarrega();
    } else if (escolha == Janela) {
        inicio& janela = form<inicio>();
        if (!janela.encerrado()) janela.show();
        descarrega();
    }
}

int iniciaPrograma(QApplication& app) {
    // Qt's own windows (the file dialog, the print preview, the standard buttons) in Portuguese.
    auto* traducao = new QTranslator(&app);
    if (traducao->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traducao);
    instalaComportamentoDosForms();
    registraTodasAsTelas();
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
