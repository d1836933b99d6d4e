/* Resource numbers of the program's pictures; read by the resource compiler
   and by the code that loads them, so plain macros only. */
#pragma once

/* The program icon: the window class's icon. The exe and the shell show the
   same pictures under the name "KelpIcon" (icon group, and the icon file as BINARY). */
#define IDI_KELP 1

/* Each picture is drawn at 100, 125, 150 and 200 %; the larger ones are the
   resources 100, 200 and 300 above these numbers (pictures.rc). The sizes
   below are the 100 % ones. */

/* Strips of 16 x 16 pictures side by side, magenta (255, 0, 255) transparent. */
#define IDB_LEFT_NORMAL 101   /* 13: New, Open, Save, Save as, Print, Cut, Copy, Paste, Delete, Find, Search again, Replace, About */
#define IDB_LEFT_DISABLED 102 /* the same, greyed */
#define IDB_LEFT_HOT 103      /* the same, brighter, under the mouse */
#define IDB_RIGHT_NORMAL 104  /* 14: Word wrap, Automatic copy, Multiple clipboard, Font, Text format, Tools,
                                 Stay on-top off, Stay on-top on, Open another Kelp, Calculator, Send e-mail,
                                 Browser, Explorer, Configuration */
#define IDB_RIGHT_HOT 105     /* the same, under the mouse */
/* 10 x 10 pictures: 0 not modified (green disc), 1 modified (yellow triangle). */
#define IDB_STATE 106

/* The About and help windows, magenta (255, 0, 255) transparent like the strips. */
#define IDB_FORM_BUTTONS 107 /* 16 x 16: Home, Donate, Contact, Close */
#define IDB_ABOUT_ICON 108   /* 128 x 128: the program icon, large */
#define IDB_ABOUT_TARN 109   /* 48 x 30: the maker's mark */
#define IDB_HELP_PICTURE 110 /* 32 x 32: a question mark */
