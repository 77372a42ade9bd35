// Control arrays: controls of one kind addressed by an index, as the window's tiles m(k),
// coordinate labels l(k) and option buttons o(k), ov(k) are. Element 0 is the template
// placed at design time; run-time elements are created from it and removed again.
//
// Invariants:
// - Indices are unique; an element that is asked for and absent raises
//   "Subscript out of range", like every other index of the program.
// - A created element copies the template's parent, geometry, font, alignment, caption
//   and colours (a tile also its focus policy, describer and stepper) and starts hidden: the
//   caller places it and makes it visible. It carries its index (kIndexProperty).
// - A click on any element reports its index to the one handler set with onClick.
// - The widgets belong to their Qt parent; Unload deletes the element at once.
#pragma once

// own
#include "model/failure.h"
#include "ui/toolkit/picture_box.h"
#include "ui/toolkit/twips.h"

// Qt
#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

// std
#include <functional>
#include <map>

namespace quillmoor::toolkit {

// The property that holds a created element's index in its array.
inline constexpr char kIndexProperty[] = "quillmoorArrayIndex";

// A new control made like the template, hidden. One overload per kind of control.
QLabel* CloneControl(const QLabel& templ);
PictureBox* CloneControl(const PictureBox& templ);

template <typename T>
class ControlArray {
public:
    using IndexHandler = std::function<void(int index)>;

    // Takes a control placed at design time as the element at index.
    void Adopt(int index, T* control)
    {
        if (m_items.count(index))
            Raise(desc::kInvalidArgument);
        m_items[index] = control;
        Connect(index, control);
    }

    // The element at index.
    T* operator()(int index) const
    {
        const auto it = m_items.find(index);
        if (it == m_items.end() || it->second.isNull())
            Raise(desc::kSubscriptOutOfRange);
        return it->second.data();
    }

    bool Exists(int index) const
    {
        const auto it = m_items.find(index);
        return it != m_items.end() && !it->second.isNull();
    }

    // The highest index in use; -1 while the array has no element.
    int UBound() const { return m_items.empty() ? -1 : m_items.rbegin()->first; }
    int Count() const { return static_cast<int>(m_items.size()); }

    // Creates the element at index from the template at index 0.
    T* Load(int index)
    {
        if (Exists(index))
            Raise(desc::kInvalidArgument);
        T* control = CloneControl(*(*this)(0));
        // Its index, for whoever has only the control (a screen reader's question).
        control->setProperty(kIndexProperty, index);
        m_items[index] = control;
        Connect(index, control);
        return control;
    }

    // Removes a run-time element; the design-time template stays.
    void Unload(int index)
    {
        if (index == 0)
            Raise(desc::kInvalidArgument);
        T* control = (*this)(index);
        m_items.erase(index);
        m_connections.erase(index);
        delete control;
    }

    // The click handler of every element, present and future.
    void OnClick(IndexHandler handler)
    {
        m_onClick = std::move(handler);
        for (const auto& [index, control] : m_items)
            Connect(index, control.data());
    }

private:
    void Connect(int index, T* control)
    {
        if constexpr (requires { &T::clicked; }) {
            if (!m_onClick || !control)
                return;
            // One connection per element, whatever OnClick was called before.
            QObject::disconnect(m_connections[index]);
            m_connections[index] =
                QObject::connect(control, &T::clicked, control, [handler = m_onClick, index] { handler(index); });
        } else {
            (void)index;
            (void)control;
        }
    }

    std::map<int, QPointer<T>> m_items;
    std::map<int, QMetaObject::Connection> m_connections;
    IndexHandler m_onClick;
};

}  // namespace quillmoor::toolkit
