#include "shell/cadastros.h"

#include "common/ui/telas.h"
#include "common/ui/principal.h"
#include "shell/totais.h"

#include <QKeyEvent>

namespace cavoro {

cadastros::cadastros() : MenuBase(QStringLiteral("cadastros"), QStringLiteral("Cadastros"), 16575, 10770) {
    Image4 = botao(QStringLiteral("Image4"), QStringLiteral("Clientes"), QStringLiteral("F1"), 0);
    Image3 = botao(QStringLiteral("Image3"), QStringLiteral("Fornecedores"), QStringLiteral("F2"), 1);
    Image5 = botao(QStringLiteral("Image5"), QStringLiteral("Produtos"), QStringLiteral("F3"), 2);
    Image7 = botao(QStringLiteral("Image7"), QStringLiteral("Serviços"), QStringLiteral("F4"), 3);
    Image8 = botao(QStringLiteral("Image8"), QStringLiteral("Usuários"), QStringLiteral("F5"), 4);
    Image9 = botao(QStringLiteral("Image9"), QStringLiteral("Empresa"), QStringLiteral("F6"), 5);
    Image6 = ladrilho(QStringLiteral("Image6"), QStringLiteral("Clientes"), QColor(0x2e, 0x86, 0xc1), 0,
                      QStringLiteral("n1"), &n1);
    Image10 = ladrilho(QStringLiteral("Image10"), QStringLiteral("Serviços"), QColor(0x8e, 0x44, 0xad), 1,
                       QStringLiteral("n2"), &n2);
    Image11 = ladrilho(QStringLiteral("Image11"), QStringLiteral("Produtos"), QColor(0x27, 0xae, 0x60), 2,
                       QStringLiteral("n4"), &n4);
    Image12 = ladrilho(QStringLiteral("Image12"), QStringLiteral("Fornecedores"), QColor(0xd3, 0x54, 0x00), 3,
                       QStringLiteral("n3"), &n3);

    connect(Image4, &QPushButton::clicked, this, &cadastros::clientes);
    connect(Image6, &Rotulo::clicado, this, &cadastros::clientes);
    connect(n1, &Rotulo::clicado, this, &cadastros::clientes);
    connect(Image3, &QPushButton::clicked, this, &cadastros::fornecedores);
    connect(Image12, &Rotulo::clicado, this, &cadastros::fornecedores);
    connect(n3, &Rotulo::clicado, this, &cadastros::fornecedores);
    connect(Image5, &QPushButton::clicked, this, &cadastros::produtos);
    connect(Image11, &Rotulo::clicado, this, &cadastros::produtos);
    connect(n4, &Rotulo::clicado, this, &cadastros::produtos);
    connect(Image7, &QPushButton::clicked, this, &cadastros::servicos);
    connect(Image10, &Rotulo::clicado, this, &cadastros::servicos);
    connect(n2, &Rotulo::clicado, this, &cadastros::servicos);
    connect(Image8, &QPushButton::clicked, this, &cadastros::usuarios);
    connect(Image9, &QPushButton::clicked, this, &cadastros::empresa);
}

void cadastros::carrega() {
    centraliza(this);
    preencheNome([] { return nomeDoPrincipal(); });
    for (const char* r : {"n1", "n2", "n3", "n4"}) recalcula(QString::fromLatin1(r));
}

void cadastros::recalcula(const QString& rotulo) {
    if (rotulo == u"n1") preenche(n1, [] { return textoContagem(contaClientes()); });
    else if (rotulo == u"n2") preenche(n2, [] { return textoContagem(contaServicos()); });
    else if (rotulo == u"n3") preenche(n3, [] { return textoContagem(contaFornecedores()); });
    else if (rotulo == u"n4") preenche(n4, [] { return textoContagem(contaProdutos()); });
}

bool cadastros::teclaForm(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F1: clientes(); return true;
    case Qt::Key_F2: fornecedores(); return true;
    case Qt::Key_F3: produtos(); return true;
    case Qt::Key_F4: servicos(); return true;
    case Qt::Key_F5: usuarios(); return true;
    case Qt::Key_F6: empresa(); return true;
    case Qt::Key_Escape: mostraPrincipal(); return true;
    default: return false;
    }
}

void cadastros::entrada(const QString& area, bool comAmpulheta, const QString& tela) {
    if (comando(area, comAmpulheta, tela)) descarrega();
}

void cadastros::clientes() { entrada(QStringLiteral("CLIENTES"), true, QStringLiteral("clientes_inicial")); }
void cadastros::fornecedores() { entrada(QStringLiteral("FORNECEDORES"), true, QStringLiteral("fornecedores_inicial")); }
void cadastros::produtos() { entrada(QStringLiteral("PRODUTOS"), true, QStringLiteral("produtos_inicial")); }
void cadastros::servicos() { entrada(QStringLiteral("SERVIÇOS"), false, QStringLiteral("servicos_inicial")); }
void cadastros::usuarios() { entrada(QStringLiteral("USUÁRIOS"), false, QStringLiteral("usuarios_inicial")); }
void cadastros::empresa() { entrada(QStringLiteral("EMPRESA"), false, QStringLiteral("empresa")); }

}  // namespace cavoro
