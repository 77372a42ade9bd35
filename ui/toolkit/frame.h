// A frame: a captioned container drawn as an etched rectangle with its caption set into
// the top edge. Children are placed relative to the frame's own top-left corner, caption
// included (no inner margin), so their design positions apply unchanged.
#pragma once

// Qt
#include <QString>
#include <QWidget>

namespace quillmoor::toolkit {

class Frame : public QWidget {
    Q_OBJECT
public:
    explicit Frame(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};

}  // namespace quillmoor::toolkit
