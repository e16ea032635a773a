#!/usr/bin/env python3
# Throwaway generator of the obstacle pattern table in minigame/pattern.cpp. The build never
# runs it and the committed table is the source of truth: edit the table by hand from now on,
# or change this script, run it and paste its output over the table's rows.
#
#   python3 tools/pattern/gen_pattern.py > /tmp/rows.inc
#
# Every phase below yields rows (time, y). A group is a row with a non-zero time T, spawned
# T + 1 ticks after the previous group, followed by the time-0 rows spawned with it.

# The scatter phases draw y from this list of 32 values.
SCATTER = [26, 260, 62, 142, 73, 264, 25, 48, 140, 175, 3, 300, 52, 307, 215, 15,
           273, 40, 296, 102, 160, 0, 106, 264, 32, 86, 72, 222, 120, 320, 260, 150]

# Changes to single passes through the list, as {index: new y}. The first pass after the gap
# walls lifts the list's 260, 264 and 273 out of the mouth of the last gap (open at 260 and
# 280), which the scatter follows at 10 px; after the zig-zag, whose corridor ends at 116-161,
# the 142 and 140 move out of its mouth too and the 175 goes lower. The third passes take two
# obstacles out of the lower half, leaving the tunnel's lower corridors an easier way in.
SCATTER2_FIRST = {1: 60, 5: 64, 16: 73}
SCATTER2_THIRD = {27: 122, 29: 40}
SCATTER3_FIRST = {1: 60, 3: 242, 5: 64, 8: 40, 9: 275, 16: 73}
SCATTER3_THIRD = SCATTER2_THIRD

# Tunnel line heights: 130 up to 190 and back, holding 140, 160 and 180 four pairs each way.
WIND = [130] + [140] * 4 + [150] + [160] * 4 + [170] + [180] * 4 + [190] * 2 + \
       [180] * 4 + [170] + [160] * 4 + [150] + [140] * 4 + [130]

# Lower index of the two open places of each sliding-gap wall: one place (20 px) a wall,
# staying put twice and jumping two places twice.
SLIDE = [16, 15, 14, 14, 13, 12, 10, 9, 8, 7, 7, 6, 5, 3, 2, 1, 0]
SLIDE_LATE = 7  # this wall comes 5 ticks late, after the first jump


def group(time, ys, rows):
    rows.append((time, ys[0]))
    rows.extend((0, y) for y in ys[1:])


def wall(open_low):
    # Sixteen of the 18 places y = 0, 20, ..., 340: all but open_low and open_low + 20.
    return [y for y in range(0, 341, 20) if y not in (open_low, open_low + 20)]


def phases():
    out = []

    rows = []  # Opening sweeps
    group(5, [0, 100, 200], rows)
    group(30, [16], rows)
    group(30, [300, 100], rows)
    for y in range(0, 331, 30):
        group(15, [y], rows)
    group(5, [0, 100, 200], rows)
    for y in range(330, -1, -30):
        group(15, [y], rows)
    out.append(("Opening sweeps: a column of three, then single sweeps down and up", rows))

    rows = []  # Wall and twin diagonal
    group(30, list(range(0, 351, 50)), rows)
    for y in range(0, 331, 30):
        group(15, [y, y + 70], rows)
    out.append(("Wall of eight, then a twin diagonal", rows))

    rows = []  # Staggered walls
    for i in range(12):
        off = 25 * (i % 2)
        group(50 if i < 6 else 25, list(range(off, off + 351, 50)), rows)
    group(5, [0, 100, 200, 300], rows)
    group(25, list(range(25, 376, 50)), rows)
    group(5, [0, 100, 200, 300], rows)
    group(5, [0, 100, 200, 300], rows)
    out.append(("Staggered walls of eight; the 375s lie below the picture", rows))

    rows = []  # Diagonal bands
    bands = [[0, 70, 140], [30, 100, 170], [60, 130, 200], [90, 160, 230],
             [120, 190, 260, 330], [150, 220, 290], [180, 250, 320], [210, 280, 350],
             [240, 310, 370], [270, 340, 400], [300, 370], [330, 400]]
    for b in bands:
        group(15, b, rows)
    out.append(("Diagonal bands; 370 and 400 lie below the picture", rows))

    rows = []  # Sliding-gap walls
    for i, low in enumerate(SLIDE):
        group(20 if i == SLIDE_LATE else 15, wall(20 * low), rows)
    out.append(("Sliding-gap walls: the opening climbs from the bottom to the top", rows))

    rows = []  # Singles and entrance wall
    for y in [40, 180, 310, 105]:
        group(5, [y], rows)
    group(5, wall(160), rows)
    out.append(("Singles, then the wall that opens into the winding tunnel", rows))

    rows = []  # Winding tunnel
    for y in WIND:
        group(4, [y, y + 80], rows)
    group(4, [140, 200], rows)
    out.append(("Winding tunnel; the last pair narrows", rows))

    rows = []
    for y in SCATTER * 4:
        group(1, [y], rows)
    out.append(("Scatter: the list four times", rows))

    rows = []
    for i in range(4):
        group(30 if i == 0 else 50, wall(0 if i % 2 == 0 else 260), rows)
    out.append(("Gap walls, open at the top and low down by turns", rows))

    rows = []
    for alt in (SCATTER2_FIRST, {}, SCATTER2_THIRD):
        for i, y in enumerate(SCATTER):
            group(1, [alt.get(i, y)], rows)
    out.append(("Scatter: three passes, the first and third altered", rows))

    rows = []
    for y in WIND + WIND:
        group(4, [y, y + 80, y + 160, y - 80], rows)
    group(4, [140, 200, 280, 60], rows)
    out.append(("Triple tunnel: four lines, three corridors, winding twice", rows))

    rows = []
    group(5, wall(160), rows)
    out.append(("Entrance wall of the zig-zag", rows))

    rows = []
    ys = list(range(130, -1, -10)) + list(range(10, 271, 10)) + \
        list(range(260, -1, -10)) + list(range(10, 101, 10))
    for y in ys:
        group(6, [y, y + 80], rows)
    out.append(("Zig-zag corridor", rows))

    rows = []
    for alt in (SCATTER3_FIRST, {}, SCATTER3_THIRD):
        for i, y in enumerate(SCATTER):
            group(1, [alt.get(i, y)], rows)
    out.append(("Scatter: three passes, the first altered more", rows))

    out.append(("Closing pause: one obstacle above the picture", [(80, -20)]))
    out.append(("End marker: back to row 0", [(-1, 0)]))
    return out


def main():
    table = []
    for title, rows in phases():
        print("    // %s (rows %d-%d)" % (title, len(table), len(table) + len(rows) - 1))
        for t, y in rows:
            print("    {%d, %d}," % (t, y))
        table.extend(rows)
    import sys
    groups = sum(1 for t, _ in table[:-1] if t != 0)
    zeros = sum(1 for t, _ in table if t == 0)
    high = sum(1 for _, y in table if y >= 360)
    print("rows %d groups %d zeros %d high %d" % (len(table), groups, zeros, high), file=sys.stderr)


if __name__ == "__main__":
    main()
