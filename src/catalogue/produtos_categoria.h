#pragma once
// The small registers of category and subcategory names, shown modally by the product editor.
// Each lists the names, adds a typed name, deletes one on a double click, and on closing hands
// the name in its box to the editor's box.
#include "common/forms.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>

namespace cavoro {

// What the two name registers share: the name box, the list, the save and close pictures, and the
// hand-over of the name to the product editor's box on closing (its picture or Esc).
class RegistroDeNomes : public Form {
    Q_OBJECT
public:
    using Form::Form;
    bool teclaForm(QKeyEvent* e) override;
    void fecha();  // Image7 or Esc

    // The product editor's box that the register rewrites and hands the name to.
    QPointer<QComboBox> alvo;

    QComboBox* a1 = nullptr;
    Figura* Image2 = nullptr;
    Figura* Image7 = nullptr;
    Grade* Grid1 = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

class produtos_categoria : public RegistroDeNomes {
    Q_OBJECT
public:
    produtos_categoria();
    void carrega() override;

    void grava();                 // Image2
    void apaga(int linha);        // double click on Grid1

private:
    void enche(bool refaz);
};

class produtos_subcategoria : public RegistroDeNomes {
    Q_OBJECT
public:
    produtos_subcategoria();
    void carrega() override;

    void grava();
    void apaga(int linha);

    QComboBox* X = nullptr;   // the category of a new subcategory

private:
    void enche(bool refaz);
};

}  // namespace cavoro
