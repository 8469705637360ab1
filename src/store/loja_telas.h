#pragma once
// The online store's screens: the store menu `loja_inicial`, the site data `loja_dados`, the
// publishing `loja_atualiza` and stock sync `loja_sincroniza` screens, the store's orders
// `loja_vendas`, and `loja_configuracao`, the installation's remote settings (behind the
// administrator code). Each store screen keeps its own remote connection, opened at each action.
#include "common/ui/forms.h"
#include "common/ui/menubase.h"
#include "store/loja_regras.h"
#include "store/remoto.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace cavoro {

// The refusal of the app button when no app account is configured.
inline const QString kAppNaoConfigurado = QStringLiteral(
    "O aplicativo não está configurado: informe o código do aplicativo (IDAGE) nas configurações da empresa.");

// The store menu. Esc shows the main window and leaves the menu loaded; F1 to F6 run the side column.
class loja_inicial : public MenuBase {
    Q_OBJECT
public:
    loja_inicial();
    void carrega() override;

    QLabel* Label4;    // hidden: the store host
    QLineEdit* login;  // hidden: the store database
    QLineEdit* tmp;    // hidden: the server name the last connection used
    QLineEdit* x10;    // hidden: the app account id
    Figura *Image6, *Image14, *Image8, *Image12, *Image15;            // Dados, Atualizar, Sincroniza, Vendas, Configurar
    Figura *Image4, *Image3, *Image5, *Image7, *Image9, *Image11;     // side column

    // The store check of the four store screens, then the screen, modal.
    void abreLoja(const QString& tela);
    void configurar();
};

// The frame of the four store screens: the dark band with the title, "Esc - volta" and the close
// mark; Esc or a click on the band unloads the form.
class TelaLoja : public Form {
    Q_OBJECT
public:
    TelaLoja(const QString& nome, const QString& titulo, const QColor& fundo, int larguraTwips, int alturaTwips);
    bool teclaForm(QKeyEvent* e) override;

    QLabel* Image7;
    QWidget* corpo;
    remoto::Conexao conexao;

protected:
    // Opens the form's connection to the store database; false (the user told why) when it cannot.
    bool conecta();
    // The closing message of a run: its success text, or its failures, or the lost-connection rule.
    void conclui(const loja::Resultado& r, const QString& sucesso);
};

class loja_dados : public TelaLoja {
    Q_OBJECT
public:
    loja_dados();
    void carrega() override;
    QLineEdit *A1, *a2, *A3, *A4, *A5, *A6, *a7, *A8, *A9, *A10, *A11;
    Figura* Image2;  // Atualizar
    void grava();
};

// The publishing and the sync screens: one design.
class TelaPublicacao : public TelaLoja {
    Q_OBJECT
public:
    TelaPublicacao(const QString& nome, const QString& titulo, const QColor& fundo, bool publicacao);
    void carrega() override;

    Grade* Grid3;  // products
    Grade* Grid1;  // subcategories (out of sight)
    Grade* Grid2;  // categories (out of sight)
    QLabel* nr;
    Figura* Image2;  // Atualizar
    loja::Listas listas;

protected:
    void mostraIds();
    bool publicacao_;
};

class loja_atualiza : public TelaPublicacao {
    Q_OBJECT
public:
    loja_atualiza();
    void carrega() override;
    QLineEdit* Text1;      // upload host
    QCheckBox* chkFotos;   // "Reenviar todas as fotos"
    Figura* Image3;        // Apaga  tudo
    void atualiza();
    void apagaTudo();
};

class loja_sincroniza : public TelaPublicacao {
    Q_OBJECT
public:
    loja_sincroniza();
    void atualiza();
};

class loja_vendas : public TelaLoja {
    Q_OBJECT
public:
    loja_vendas();
    void carrega() override;
    Grade* Grid1;
    QLabel* NR;
    Figura *Image2, *Image3;  // Atualizar, Apaga  tudo
    void lista();
    void apagaTudo();
    void tiraDaLista(int linha);

private:
    QStringList listados_;  // the ids the last listing read: "Apaga  tudo" deletes only these
};

class loja_configuracao : public TelaLoja {
    Q_OBJECT
public:
    loja_configuracao();
    void carrega() override;
    QLineEdit *senha, *appServidor, *appBanco, *appUsuario, *appEndereco, *lojaServidor;
    Figura* Image2;  // Gravar
    void grava();
};

}  // namespace cavoro
