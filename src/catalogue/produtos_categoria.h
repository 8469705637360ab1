#pragma once
// The small registers of category and subcategory names, shown modally by the product editor.
// Each lists the names, adds a typed name, deletes one on a double click, and on closing hands
// the name in its box to the editor's box.
#include "common/forms.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>

namespace cavoro {

class produtos_categoria : public Form {
    Q_OBJECT
public:
    produtos_categoria();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    void grava();                 // Image2
    void apaga(int linha);        // double click on Grid1
    void fecha();                 // Image7 or Esc

    // The product editor's category box, which the register rewrites and hands the name to.
    QPointer<QComboBox> alvo;

    QComboBox* a1 = nullptr;
    Figura* Image2 = nullptr;
    Figura* Image7 = nullptr;
    Grade* Grid1 = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void enche(bool refaz);
};

class produtos_subcategoria : public Form {
    Q_OBJECT
public:
    produtos_subcategoria();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    void grava();
    void apaga(int linha);
    void fecha();

    // The product editor's subcategory box.
    QPointer<QComboBox> alvo;

    QComboBox* X = nullptr;   // the category of a new subcategory
    QComboBox* a1 = nullptr;  // the subcategory name
    Figura* Image2 = nullptr;
    Figura* Image7 = nullptr;
    Grade* Grid1 = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void enche(bool refaz);
};

}  // namespace cavoro
