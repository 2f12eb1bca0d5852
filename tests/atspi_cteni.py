#!/usr/bin/python3
# Reads the program's windows through the AT-SPI bus as a screen reader reads them.
#   atspi_cteni.py PID COMMAND...
# Commands, run in order:
#   stiskni NAME         presses the button called NAME (its default action)
#   cekej ROLE NAME      waits until an object of ROLE called NAME shows
#   seznamy              prints "seznam<TAB>name<TAB>current entry" for every combo box
#   pole                 prints "pole<TAB>name<TAB>text" for every text entry
#   tabulka NAME         prints "bunka<TAB>row<TAB>column<TAB>name" for every cell of table NAME
# The current entry of a list is read as a reader reads it: its text, else its value, else "-".
# Ends with exit code 2 when the program does not appear on the bus.
import sys
import time

import pyatspi

CEKANI = 60.0


def uzly(koren):
    """Every object under koren, depth first (showing ones only)."""
    zasobnik = [koren]
    while zasobnik:
        uzel = zasobnik.pop()
        if uzel is None:
            continue
        yield uzel
        try:
            pocet = uzel.childCount
        except Exception:
            continue
        # a table's cells are read through its table interface, not walked
        if uzel.getRole() == pyatspi.ROLE_TABLE:
            continue
        for i in reversed(range(min(pocet, 500))):
            try:
                zasobnik.append(uzel.getChildAtIndex(i))
            except Exception:
                pass


def viditelny(uzel):
    try:
        return uzel.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def najdi_aplikaci(pid):
    konec = time.monotonic() + CEKANI
    while time.monotonic() < konec:
        plocha = pyatspi.Registry.getDesktop(0)
        for i in range(plocha.childCount):
            aplikace = plocha.getChildAtIndex(i)
            try:
                if aplikace is not None and aplikace.get_process_id() == pid and aplikace.childCount > 0:
                    return aplikace
            except Exception:
                pass
        time.sleep(0.5)
    return None


def najdi(aplikace, role, jmeno):
    konec = time.monotonic() + CEKANI
    while time.monotonic() < konec:
        for uzel in uzly(aplikace):
            try:
                if uzel.getRoleName() == role and uzel.name == jmeno and viditelny(uzel):
                    return uzel
            except Exception:
                pass
        time.sleep(0.5)
    return None


def text_uzlu(uzel):
    try:
        t = uzel.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        pass
    try:
        return str(uzel.queryValue().currentValue)
    except NotImplementedError:
        return "-"


def main():
    pid = int(sys.argv[1])
    aplikace = najdi_aplikaci(pid)
    if aplikace is None:
        print("program %d not on the accessibility bus" % pid, file=sys.stderr)
        return 2
    prikazy = sys.argv[2:]
    i = 0
    while i < len(prikazy):
        prikaz = prikazy[i]
        if prikaz == "stiskni":
            jmeno = prikazy[i + 1]
            i += 2
            tlacitko = None
            konec = time.monotonic() + CEKANI
            while tlacitko is None and time.monotonic() < konec:
                for uzel in uzly(aplikace):
                    if uzel.getRoleName() == "push button" and uzel.name == jmeno:
                        tlacitko = uzel
                        break
                else:
                    time.sleep(0.5)
            if tlacitko is None:
                print("no button %s" % jmeno, file=sys.stderr)
                return 1
            tlacitko.queryAction().doAction(0)
        elif prikaz == "cekej":
            role, jmeno = prikazy[i + 1], prikazy[i + 2]
            i += 3
            if najdi(aplikace, role, jmeno) is None:
                print("no %s %s" % (role, jmeno), file=sys.stderr)
                return 1
        elif prikaz == "seznamy":
            i += 1
            for uzel in uzly(aplikace):
                if uzel.getRole() == pyatspi.ROLE_COMBO_BOX and viditelny(uzel):
                    print("seznam\t%s\t%s" % (uzel.name, text_uzlu(uzel)))
        elif prikaz == "pole":
            i += 1
            for uzel in uzly(aplikace):
                if uzel.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and viditelny(uzel):
                    print("pole\t%s\t%s" % (uzel.name, text_uzlu(uzel)))
        elif prikaz == "tabulka":
            jmeno = prikazy[i + 1]
            i += 2
            tabulka = najdi(aplikace, "table", jmeno)
            if tabulka is None:
                print("no table %s" % jmeno, file=sys.stderr)
                return 1
            t = tabulka.queryTable()
            for c in range(t.nColumns):
                print("hlavicka\t%d\t%s" % (c, t.getColumnDescription(c)))
            for r in range(t.nRows):
                for c in range(t.nColumns):
                    bunka = t.getAccessibleAt(r, c)
                    print("bunka\t%d\t%d\t%s" % (r, c, bunka.name if bunka is not None else "(none)"))
        else:
            print("unknown command %s" % prikaz, file=sys.stderr)
            return 1
        sys.stdout.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())
