#pragma once
// The product register: the editor produtos_grava and the list produtos_inicial.
#include "catalogue/produtos.h"
#include "catalogue/produtos_lista.h"
#include "common/ui/cadastro_telas.h"
#include "common/ui/rights.h"

#include <QCheckBox>
#include <QComboBox>

namespace cavoro {

class CaixaValor;

class produtos_grava : public EditorCadastro {
    Q_OBJECT
public:
    produtos_grava();
    void carrega() override;

    // The stock rule for the product in NR, into the stock row.
    void veresto();
    // The searches by internal code (Image10) and barcode (Image12).
    void procuraInterno();
    void procuraBarras();
    // Image17: the quick stock entry or exit of the product.
    void movimentoRapido();
    // Image13 / Image15: the category and subcategory registers.
    void abreCategorias();
    void abreSubcategorias();
    // Command20 / Command44: choose and store the photo, take it off the screen.
    void buscaFoto();
    void tiraFoto();

    // The product on screen, as the save would write it.
    Produto produtoDaTela() const;

    QLineEdit* D1 = nullptr;   // registration date
    QLineEdit* A3 = nullptr;   // name
    QLineEdit* A4 = nullptr;   // unit
    QLineEdit* A1 = nullptr;   // internal code
    CaixaValor* A10 = nullptr;  // cost
    CaixaValor* A11 = nullptr;  // margin
    CaixaValor* A12 = nullptr;  // sale price 1
    CaixaValor* A13 = nullptr;  // sale price 2
    CaixaValor* a16 = nullptr;  // ideal stock
    QLineEdit* estoque = nullptr;
    QLineEdit* esto1 = nullptr;
    QLineEdit* esto2 = nullptr;
    QLineEdit* esto3 = nullptr;
    QLineEdit* a2 = nullptr;   // barcode
    QLineEdit* A14 = nullptr;  // NCM
    QComboBox* A9 = nullptr;   // status
    QComboBox* A5 = nullptr;   // category
    QComboBox* A6 = nullptr;   // subcategory
    QComboBox* a7 = nullptr;   // "Mostrar no site"
    QPlainTextEdit* A15 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QLabel* IMG1 = nullptr;
    QLineEdit* F1 = nullptr;
    QLineEdit* A8 = nullptr;   // hidden
    Figura* Image10 = nullptr;
    Figura* Image12 = nullptr;
    Figura* Image13 = nullptr;
    Figura* Image14 = nullptr;
    Figura* Image15 = nullptr;
    Figura* Image17 = nullptr;
    QPushButton* Command20 = nullptr;
    QPushButton* Command44 = nullptr;

protected:
    const FileLayout& arquivo() const override;
    QString area() const override { return area::Produtos; }
    QLineEdit* caixaNome() const override { return A3; }
    QString mensagemNomeVazio() const override {
        return QStringLiteral("O campo [Nome do produto], não pode ficar em branco.");
    }
    QString mensagemFalhaGravar() const override {
        return QStringLiteral("Não foi possível gravar o produto; nada foi alterado.");
    }
    // A load shows the photo and puts the stock row back to "0"; a new product starts dated today.
    void valoresIniciais() override;
    void antesDeCarregar() override;
    void aposCarregar() override;
    QString gravaNoArquivo() override;
    QWidget* focoDaAba(int aba) const override;
    void saiuDe(QWidget* w) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void zeraEstoque();
    void mostraFoto(const QString& caminho);
};

class produtos_inicial : public TelaCadastro {
    Q_OBJECT
public:
    produtos_inicial();
    void carrega() override;

    // Shows the list in front with the focus in its name box, which fills it.
    void abre();
    // The fills: the first ten by name, the name search, and the three views.
    void primeirosDez();
    void pesquisa();
    void verTodos();
    void semEstoque();
    void porCategoria();
    void duploClique(int linha, int coluna);
    void novoProduto();

    QLineEdit* A1 = nullptr;    // search text
    QComboBox* A5 = nullptr;    // category
    Figura* Image10 = nullptr;  // Pesquisa
    Figura* Image6 = nullptr;   // by category
    Figura* Image14 = nullptr;  // Novo produto
    Figura* Image12 = nullptr;  // Ver todos
    Figura* Image11 = nullptr;  // Sem estoque
    Grade* Grid1 = nullptr;
    QLabel* NR = nullptr;       // the totals line

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostra(const ListaProdutos& l, bool listrada);
    void enche(VisaoProdutos v, const QString& texto, bool listrada, bool comAmpulheta);
    void mostraTodos();
    // The view on screen read again (a product saved or deleted, its files changed elsewhere).
    void reenche();
    // Takes the versions of the list's files before a reading, for the list brought back.
    void acompanha();
    void mostraTotalDoEstoque(qint64 contagem, const QString& conhecido);
    int preenchimentos_ = 0;
    // The view on screen; a save or delete of a product (in the editor or anywhere) shows it again
    // with the count and total, so the line under the grid never lags behind the register.
    struct Visao {
        VisaoProdutos visao = VisaoProdutos::Primeiros;
        QString texto;
        bool listrada = true;
    };
    Visao ultima_;
    int listagem_ = 0;  // each fill: a total arriving late never lands over a later fill
    std::unique_ptr<Observacao> observacao_;
};

// The products entry of the menus: the rights check ("PRODUTOS", "ACESSO"), the hourglass, the
// list shown (it fills itself and puts the normal pointer back). True when shown.
bool abreProdutos();
// Makes the product and service lists known to the side menus of the other registers.

}  // namespace cavoro
