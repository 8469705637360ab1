#include "shell/operacional.h"

#include "settings/configuracoes.h"
#include "common/ui/dialogs.h"
#include "common/ui/telas.h"
#include "settings/enderecos.h"
#include "common/ui/principal.h"
#include "shell/relatorios.h"
#include "shell/suporte_menu.h"
#include "shell/totais.h"

#include <QKeyEvent>

namespace cavoro {

operacional::operacional()
    : MenuBase(QStringLiteral("operacional"), QStringLiteral("Operacional"), 16590, 10755) {
    Image4 = botao(QStringLiteral("Image4"), QStringLiteral("Estoque / XML"), QStringLiteral("F1"), 0);
    Image3 = botao(QStringLiteral("Image3"), QStringLiteral("Agenda"), QStringLiteral("F2"), 1);
    Image5 = botao(QStringLiteral("Image5"), QStringLiteral("Aplicativo"), QStringLiteral("F3"), 2);
    Image9 = botao(QStringLiteral("Image9"), QStringLiteral("Relatórios"), QStringLiteral("F5"), 3);
    Image11 = botao(QStringLiteral("Image11"), QStringLiteral("Suporte"), QStringLiteral("F6"), 4);
    dicaEsc(5);
    Image8 = ladrilho(QStringLiteral("Image8"), QStringLiteral("Agenda"), QColor(0x2e, 0x86, 0xc1), 0,
                      QStringLiteral("n1"), &n1, QStringLiteral("todos"));
    Image6 = ladrilho(QStringLiteral("Image6"), QStringLiteral("Estoque"), QColor(0x27, 0xae, 0x60), 1,
                      QStringLiteral("n2"), &n2, QStringLiteral("todos"));
    x10 = new QLineEdit(this);
    x10->setObjectName(QStringLiteral("x10"));
    x10->hide();

    connect(Image4, &QPushButton::clicked, this, &operacional::estoque);
    connect(Image6, &Rotulo::clicado, this, &operacional::estoque);
    connect(n2, &Rotulo::clicado, this, &operacional::estoque);
    connect(Image3, &QPushButton::clicked, this, &operacional::agenda);
    connect(Image8, &Rotulo::clicado, this, &operacional::agenda);
    connect(n1, &Rotulo::clicado, this, &operacional::agenda);
    connect(Image5, &QPushButton::clicked, this, &operacional::aplicativo);
    connect(Image9, &QPushButton::clicked, this, &operacional::relatoriosMenu);
    connect(Image11, &QPushButton::clicked, this, &operacional::suporte);
}

void operacional::carrega() {
    centraliza(this);
    preencheNome([this] {
        const Registro e = leEmpresa();
        x10->setText(e[QStringLiteral("x10")]);
        return e[QStringLiteral("nome")];
    });
    recalcula(QStringLiteral("n1"));
    recalcula(QStringLiteral("n2"));
}

void operacional::recalcula(const QString& rotulo) {
    if (rotulo == u"n1") preenche(n1, [] { return textoContagem(contaAgenda()); });
    else if (rotulo == u"n2") preenche(n2, [] { return textoContagem(contaDocumentosEstoque()); });
}

bool operacional::teclaForm(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F1: estoque(); return true;
    case Qt::Key_F2: agenda(); return true;
    case Qt::Key_F3: aplicativo(); return true;
    case Qt::Key_F4: loja(); return true;
    case Qt::Key_F5: relatoriosMenu(); return true;
    case Qt::Key_F6: suporte(); return true;
    case Qt::Key_F7: revendaEmail(); return true;
    case Qt::Key_Escape: mostraPrincipal(); return true;
    default: return false;
    }
}

void operacional::estoque() { comando(QStringLiteral("ESTOQUE"), true, QStringLiteral("estoque_inicial")); }
void operacional::agenda() { comando(QStringLiteral("AGENDA"), false, QStringLiteral("agenda_inicial")); }

void operacional::aplicativo() {
    if (x10->text().isEmpty()) {
        msg(kAplicativoNaoConfigurado);
        return;
    }
    comando(QStringLiteral("SMS"), false, QStringLiteral("sms"));
}

void operacional::loja() { comando(QStringLiteral("LOJA VIRTUAL"), false, QStringLiteral("loja_inicial")); }

void operacional::relatoriosMenu() {
    comando(QStringLiteral("RELATÓRIOS"), false, [] {
        mostraMenu<relatorios>();
        return true;
    });
}

void operacional::suporte() {
    comando({}, false, [] {
        mostraMenu<suporte_menu>();
        return true;
    });
}

void operacional::revendaEmail() { abrePaginaConfirmada(endereco(Endereco::RevendaEmail)); }

}  // namespace cavoro
