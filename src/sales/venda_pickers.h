#pragma once
// The two pickers of the sale screen: products and services (F5), clients (F7). Each hands its
// choice to the sale screen through the functions the screen gives it, and unloads itself.
#include "sales/venda_janelas.h"

#include <QComboBox>
#include <QTabWidget>

namespace cavoro {

// venda_produto: products by part of the name or by category, with their stock; services by
// part of the name.
class venda_produto : public JanelaVenda {
    Q_OBJECT
public:
    venda_produto();
    void carrega() override;

    // The sale screen's item-code box receives the choice; the title band's close focuses the
    // quantity box.
    std::function<void(const QString& codigo)> aoEscolher;
    std::function<void()> aoFecharPelaFaixa;

    void pesquisaNome();       // leaving A1
    void pesquisaCategoria();  // leaving A5
    void escolheProduto(int linha);
    void escolheServico(int linha);

    QLabel *Label3, *Label1;
    QLineEdit* A1;
    QComboBox* A5;
    QTabWidget* SSTab1;
    Grade* Grid1;  // products
    Grade* Grid2;  // services

    bool teclaForm(QKeyEvent* e) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

// venda_cliente: clients by part of the name or of the street; "Novo" opens the client editor.
class venda_cliente : public JanelaVenda {
    Q_OBJECT
public:
    venda_cliente();
    void carrega() override;

    // The sale screen receives the chosen client's name and phone.
    std::function<void(const QString& nome, const QString& telefone)> aoEscolher;
    std::function<void()> aoFecharPelaFaixa;

    void pesquisa(const QString& coluna, const QString& texto);
    void escolhe(int linha);
    void novo();  // Image1

    QLabel *Label3, *LabelEndereco;
    QLineEdit* A1;  // part of the name
    QLineEdit* a2;  // part of the street
    Figura* Image1;  // Novo
    Grade* Grid1;

    bool teclaForm(QKeyEvent* e) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace cavoro
