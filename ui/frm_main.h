// frmMain, the viewer's only window: its controls, the window-level variables, and the
// handlers that carry all of its behaviour. The member functions are split by subject:
//   frm_main.cpp       layout, Form_Load, the menu and the opening of a replay
//   map_view.cpp       the map grid, its drawing with the fog of war, the view modes
//   navigation.cpp     the step buttons, the slide-show and the button enabling
//   status_display.cpp the event's text, number and time, and the 24-hour clock
//   player_panel.cpp   the player list and the chosen player's values
//   field_inspector.cpp the field named in txtPolicko, under the fog of the view mode
//   accessible_names.cpp what a screen reader and the keyboard get of every control
//
// Invariants a reader must keep:
// - The window owns exactly one World. The window only reads it, except for the two
//   writes of the map drawing (the fog flags and an owned field's "" terrain -> "N").
// - Every entry from Qt (menu, button, option button, list, text box, tile, timer) goes
//   through RunHandler: one handler at a time, and no exception leaves a Qt handler.
//   A change that a handler makes to a control from code (the text box, the list) does
//   not reach its change handler through Qt, since the guard refuses nested entries:
//   the handler that makes the change runs the change handler itself.
// - The labels that show values are FitLabels: a value too long for its label is drawn
//   smaller or cut with a tooltip, never silently cut off.
// - Geometry is set in twips through ui/toolkit/twips.h, never in pixels.
// - Tile m(k) shows field Cells[k]; index 0 of m and l are the hidden design templates.
#pragma once

// own
#include "model/failure.h"
#include "model/map_tiles.h"
#include "model/world.h"
#include "ui/clock_face.h"
#include "ui/toolkit/control_array.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/fit_label.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/handler_guard.h"
#include "ui/toolkit/image_list.h"
#include "ui/toolkit/picture_box.h"
#include "ui/toolkit/timer.h"

// Qt
#include <QMainWindow>

// std
#include <cstdint>
#include <initializer_list>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // --- window-level variables ---
    int16_t CurrentEvent = 0;   // the event shown, 1..EventCount once a replay is open
    bool SlideForward = false;  // direction of the running slide-show
    bool AtBegin = false;       // CurrentEvent is below 2
    bool AtEnd = false;         // CurrentEvent equals EventCount

    // --- controls on the window ---
    quillmoor::toolkit::ControlArray<QRadioButton> ov;  // "Ovladat po tazich", "Slide-show"
    QPushButton* cmdBegin = nullptr;
    QPushButton* cmdBack = nullptr;
    quillmoor::toolkit::FitLabel* lblTah = nullptr;
    QPushButton* cmdForw = nullptr;
    QPushButton* cmdEnd = nullptr;
    QPushButton* cmdSBegin = nullptr;
    QPushButton* cmdRZ = nullptr;
    QPushButton* cmdZ = nullptr;
    QPushButton* cmdS = nullptr;
    QPushButton* cmdD = nullptr;
    QPushButton* cmdRD = nullptr;
    QPushButton* cmdSEnd = nullptr;
    quillmoor::ClockFace* pHod = nullptr;  // the 24-hour clock
    quillmoor::toolkit::FitLabel* lblCas = nullptr;
    quillmoor::toolkit::FitLabel* lbl = nullptr;
    quillmoor::toolkit::Frame* Frame2 = nullptr;  // "Zpusob videni"
    quillmoor::toolkit::Frame* f = nullptr;       // "Hraci"
    quillmoor::toolkit::Frame* Frame1 = nullptr;  // "Info o policku"
    quillmoor::toolkit::ControlArray<quillmoor::toolkit::PictureBox> m;  // map tiles
    quillmoor::toolkit::ControlArray<QLabel> l;                          // coordinate labels

    // inside Frame2: the view modes "Jako louka", "Jako les", "Videt vse"
    quillmoor::toolkit::ControlArray<QRadioButton> o;

    // inside f: the player panel
    QLabel* Label1 = nullptr;
    QComboBox* cmbHraci = nullptr;
    QLabel* Label2 = nullptr;
    quillmoor::toolkit::FitLabel* lblPocetTahu = nullptr;
    QLabel* Label3 = nullptr;
    quillmoor::toolkit::FitLabel* lblMnozstviNektaru = nullptr;
    QLabel* lllllllllllllllllllllabel = nullptr;  // "Veleni"
    quillmoor::toolkit::FitLabel* lblVeleni = nullptr;
    QLabel* Label4 = nullptr;
    quillmoor::toolkit::FitLabel* lblVelikostUzemi = nullptr;

    // inside Frame1: the field inspector
    QLabel* Label5 = nullptr;
    QLineEdit* txtPolicko = nullptr;
    QLabel* Label6 = nullptr;
    quillmoor::toolkit::FitLabel* lblPTyp = nullptr;
    QLabel* Label7 = nullptr;
    quillmoor::toolkit::FitLabel* lblPVlastnik = nullptr;
    QLabel* Label8 = nullptr;
    quillmoor::toolkit::FitLabel* lblPTypArmady = nullptr;
    QLabel* Label9 = nullptr;
    quillmoor::toolkit::FitLabel* lblPPArmady = nullptr;

    // without a place on the window
    quillmoor::toolkit::Timer tSlide;
    quillmoor::toolkit::ImageList il;

    // the menu
    QMenu* mnuSoubor = nullptr;
    QAction* mnuOtevritItem = nullptr;
    QAction* mnuKonecItem = nullptr;

    // --- public routines ---
    void change_info();
    void RefreshAr();
    void Zobraz();
    void UpdateButtons();
    // Starts or restarts the slide-show in a direction, with a first step at once.
    void useTimer(bool forward, int16_t interval);

    // --- handlers ---
    void Form_Load();
    void mnuOtevritItem_Click();
    void mnuKonecItem_Click();
    void o_Click(int Index);
    void m_Click(int Index);
    void ov_Click(int Index);
    void cmdBegin_Click();
    void cmdBack_Click();
    void cmdForw_Click();
    void cmdEnd_Click();
    void cmdSBegin_Click();
    void cmdSEnd_Click();
    void cmdRZ_Click();
    void cmdZ_Click();
    void cmdS_Click();
    void cmdD_Click();
    void cmdRD_Click();
    void tSlide_Timer();
    void cmbHraci_Click();
    void cmbHraci_Change();
    // Typing into the list's edit field: the list forgets its choice (the typed text
    // stays), then cmbHraci_Change runs.
    void cmbHraci_Typed();
    void txtPolicko_Change();

    // --- our own additions ---
    quillmoor::World& world() { return m_world; }
    const quillmoor::World& world() const { return m_world; }
    // The message box and the file-open dialog; tests replace them.
    quillmoor::toolkit::Dialogs& dialogs() { return m_dialogs; }
    // How the loader and the engine show their message boxes.
    quillmoor::MessageSink messageSink();
    // Runs a handler as every Qt entry does: not while another handler is open (returns
    // false then), and a failure leaving it is shown with its bare description.
    bool RunHandler(const std::function<void()>& handler);
    bool HandlerBusy() const { return m_guard.Busy(); }
    // The picture number (1..16) that tile m(k) shows; 0 when none of the list.
    int TileImageNumber(int k) const;
    // The view mode the option buttons o(0..2) choose: the map and the field inspector
    // both ask here.
    quillmoor::ViewMode viewMode() const;

private:
    void buildLayout();
    // A row of the player panel or the field inspector: the caption on the left and the
    // label of the value it names on the right, both 255 twips high (sizes in twips).
    struct ValueRow {
        QLabel* frmMain::*caption;
        const char* captionName;
        const char* captionText;
        double captionWidth;
        quillmoor::toolkit::FitLabel* frmMain::*value;
        const char* valueName;
        double valueLeft;
        double valueWidth;
    };
    // Makes the rows, in order (their stacking order), one under the other.
    void addValueRows(QWidget* frame, std::initializer_list<ValueRow> rows);
    void buildMenu();
    void connectHandlers();
    // The accessible names and descriptions, the buddies, Enter on the buttons and the
    // tiles' focus and names (accessible_names.cpp).
    void nameForScreenReaders();
    // change_info's part for the players: the list rebuilt, the choice carried over by
    // its index, the panel refreshed.
    void refillPlayerList();
    // Removes the run-time tiles and coordinate labels; the templates stay.
    void takeDownGrid();
    // The display of a window with no replay: labels, lists and buttons as at start.
    void showNoReplay();

    QWidget* m_client = nullptr;
    quillmoor::World m_world;
    quillmoor::toolkit::Dialogs m_dialogs;
    quillmoor::toolkit::HandlerGuard m_guard;
};
