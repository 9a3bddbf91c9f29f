/*
 * Pins down, row by row, how items of the goc, tap_goc, quan_he_duong_thang, suy_luan_duong_thang
 * and duong_tron_nhan types are cleaned up or refused. A row pairs a JSON item with the expected
 * outcome, which is either the item as rewritten (labels trimmed, degrees rounded, entries of the
 * wrong kind dropped) or the full text of the refusal. Because the message is compared in full, a
 * row also fixes which check speaks first and whether it quotes the raw or the cleaned value. The
 * rows share no state, so a new one can be added anywhere in its array.
 */
#include "lessons/testing/item_cases.hpp"

#include <gtest/gtest.h>

namespace quillamo::lessons {
namespace {

using testing::check_item_cases;
using testing::item_case;

// Labels are trimmed first and judged afterwards, so the length, emptiness and duplicate rules all
// see the cleaned text. In the first row " O " becomes "O", and the number 7 is dropped from
// ray_labels, which leaves exactly the two labels that are required. The cleaned values replace
// the originals in the item. None of these rows has an angle_deg, which shows that the member may
// be left out.
TEST(AngleGoc, LabelsAreTrimmedCheckedAndWrittenBack)
{
    // Messages quote the cleaned value: a vertex of two blanks is reported as "", and a ray_labels
    // that is the string "AB" instead of an array is reported as the empty list []. The limit is
    // three characters, so "ABCD" fails both as a vertex and as a ray. Two equal rays get the
    // general ray_labels message, while a ray equal to the vertex gets one of its own; " O"
    // clashes with "O" only because trimming comes before the comparison.
    const item_case cases[] = {
        {R"({"type":"goc","vertex_label":" O ","ray_labels":[" A ","B",7],"options":["x","Góc vuông"],"answer":"Góc vuông"})",
         R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"options":["x","Góc vuông"],"answer":"Góc vuông"})"},
        {R"({"type":"goc","vertex_label":"ABCD","ray_labels":["A","B"],"options":["x"],"answer":"x"})",
         R"(item goc có "vertex_label" ("ABCD") không hợp lệ (cần 1 nhãn không rỗng, tối đa 3 ký tự, vd "O"))"},
        {R"({"type":"goc","vertex_label":"  ","ray_labels":["A","B"],"options":["x"],"answer":"x"})",
         R"(item goc có "vertex_label" ("") không hợp lệ (cần 1 nhãn không rỗng, tối đa 3 ký tự, vd "O"))"},
        // Three letters with diacritics are three characters, not six bytes.
        {R"({"type":"goc","vertex_label":"ƠỞỚ","ray_labels":["A","B"],"options":["x"],"answer":"x"})",
         R"({"type":"goc","vertex_label":"ƠỞỚ","ray_labels":["A","B"],"options":["x"],"answer":"x"})"},
        {R"({"type":"goc","vertex_label":"O","ray_labels":["A","A"],"options":["x"],"answer":"x"})",
         R"(item goc có "ray_labels" (["A", "A"]) không hợp lệ (cần ĐÚNG 2 nhãn khác nhau, không rỗng, tối đa 3 ký tự, vd ["A","B"]))"},
        {R"({"type":"goc","vertex_label":"O","ray_labels":["A","ABCD"],"options":["x"],"answer":"x"})",
         R"(item goc có "ray_labels" (["A", "ABCD"]) không hợp lệ (cần ĐÚNG 2 nhãn khác nhau, không rỗng, tối đa 3 ký tự, vd ["A","B"]))"},
        {R"({"type":"goc","vertex_label":"O","ray_labels":["A"],"options":["x"],"answer":"x"})",
         R"(item goc có "ray_labels" (["A"]) không hợp lệ (cần ĐÚNG 2 nhãn khác nhau, không rỗng, tối đa 3 ký tự, vd ["A","B"]))"},
        {R"({"type":"goc","vertex_label":"O","ray_labels":"AB","options":["x"],"answer":"x"})",
         R"(item goc có "ray_labels" ([]) không hợp lệ (cần ĐÚNG 2 nhãn khác nhau, không rỗng, tối đa 3 ký tự, vd ["A","B"]))"},
        {R"({"type":"goc","vertex_label":"O","ray_labels":["A"," O"],"options":["x"],"answer":"x"})",
         R"(item goc có "ray_labels" (["A", "O"]) trùng nhãn với "vertex_label" ("O"))"},
    };
    check_item_cases(cases);
}

// The angle may be a number or numeric text and is stored as a rounded whole number. The range [1,
// 180] applies after rounding: 180.4 becomes 180 and passes, while 0.4 becomes 0 and is refused.
// When the answer names a class of angle, that class must be the one the rounded angle belongs to,
// so 89.5 becomes 90 and "Góc vuông" is right for it.
TEST(AngleGoc, AngleIsRoundedAndClassChecked)
{
    // Refusals for a bad angle show the value as it was given, with its JSON kind, such as
    // Number(0.4) or String("nan"), since the rounded value would hide the cause. An explicit null
    // is refused, although a missing angle_deg is fine. An answer that is no class name skips the
    // class check: "45°" passes with 45, and "90°" against the options ["60°"] fails for not being
    // offered. At the top of the range, 180 is "Góc bẹt" and no longer "Góc tù".
    const item_case cases[] = {
        {R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"angle_deg":45.4,"options":["Góc nhọn","Góc tù"],"answer":"Góc nhọn"})",
         R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"angle_deg":45,"options":["Góc nhọn","Góc tù"],"answer":"Góc nhọn"})"},
        {R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"angle_deg":" 45.4 ","options":["45°"],"answer":"45°"})",
         R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"angle_deg":45,"options":["45°"],"answer":"45°"})"},
        {R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"angle_deg":89.5,"options":["Góc vuông"],"answer":"Góc vuông"})",
         R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"angle_deg":90,"options":["Góc vuông"],"answer":"Góc vuông"})"},
        {R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"angle_deg":180.4,"options":["Góc bẹt"],"answer":"Góc bẹt"})",
         R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"angle_deg":180,"options":["Góc bẹt"],"answer":"Góc bẹt"})"},
        {R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"angle_deg":120,"options":["Góc tù"],"answer":"Góc tù"})",
         R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"angle_deg":120,"options":["Góc tù"],"answer":"Góc tù"})"},
        {R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"angle_deg":0.4,"options":["x"],"answer":"x"})",
         R"(item goc có "angle_deg" (Number(0.4)) không hợp lệ — phải là số nguyên trong [1, 180])"},
        {R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"angle_deg":null,"options":["x"],"answer":"x"})",
         R"(item goc có "angle_deg" (Null) không hợp lệ — phải là số nguyên trong [1, 180])"},
        {R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"angle_deg":"nan","options":["x"],"answer":"x"})",
         R"(item goc có "angle_deg" (String("nan")) không hợp lệ — phải là số nguyên trong [1, 180])"},
        {R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"angle_deg":"-1e300","options":["x"],"answer":"x"})",
         R"(item goc có "angle_deg" (String("-1e300")) không hợp lệ — phải là số nguyên trong [1, 180])"},
        {R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"angle_deg":90,"options":["Góc nhọn","Góc vuông"],"answer":"Góc nhọn"})",
         R"(item goc có "angle_deg" (90°) nhưng "answer" ("Góc nhọn") không khớp phân loại đúng ("Góc vuông"))"},
        {R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"angle_deg":180,"options":["Góc tù"],"answer":"Góc tù"})",
         R"(item goc có "angle_deg" (180°) nhưng "answer" ("Góc tù") không khớp phân loại đúng ("Góc bẹt"))"},
        {R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"angle_deg":90,"options":["60°"],"answer":"90°"})",
         R"(item goc có "answer" ("90°") không nằm trong "options" (["60°"]))"},
    };
    check_item_cases(cases);
}

// Options keep only their strings, and what remains must contain the answer exactly. One string is
// enough for this item type, unlike the types below that ask for two or more.
TEST(AngleGoc, OptionsAndAnswer)
{
    // [1,2] holds no string, so it counts as having no options, even though the answer "1" looks
    // like one of the numbers. Options are not trimmed as labels are: " x" keeps its blank and
    // therefore does not match the answer "x". In the last row the number 1 also disappears from
    // the item that is written back.
    const item_case cases[] = {
        {R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"options":[1,2],"answer":"1"})",
         R"(item goc thiếu "options")"},
        {R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"options":[1,"Góc vuông"," x"],"answer":"x"})",
         R"(item goc có "answer" ("x") không nằm trong "options" (["Góc vuông", " x"]))"},
        {R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"options":[1,"Góc vuông"],"answer":"Góc vuông"})",
         R"({"type":"goc","vertex_label":"O","ray_labels":["A","B"],"options":["Góc vuông"],"answer":"Góc vuông"})"},
    };
    check_item_cases(cases);
}

// Options and answer here are degrees, read from numbers or numeric text and rounded before they
// are compared. In the first row "abc" is dropped, the other three become 60, 90 and 135, and the
// answer "89.5" becomes 90, which is among them. The count of 2 to 4 is taken from the entries
// that could be read, and a missing list counts as 0.
TEST(AngleTapGoc, Cases)
{
    // Duplicates are looked for after rounding, so 90 and 90.2 collide as [90, 90]. Messages show
    // the rounded list: 0.4 appears as 0, and -1e30 is clamped to the lowest 64-bit integer
    // instead of wrapping round into the valid range. An answer that cannot be read is shown as
    // None, a readable one as Some(n). Halves round away from zero, hence -60.5 becomes -61.
    const item_case cases[] = {
        {R"({"type":"tap_goc","options":["60",90,"abc","135"],"answer":"89.5"})",
         R"({"type":"tap_goc","options":[60,90,135],"answer":90})"},
        {R"({"type":"tap_goc","options":["30","60","90","120","150"],"answer":"30"})",
         R"(item tap_goc có 5 phần tử trong "options" — cần ĐÚNG 2-4 hình góc để bé so sánh/lựa chọn)"},
        {R"({"type":"tap_goc","answer":"30"})",
         R"(item tap_goc có 0 phần tử trong "options" — cần ĐÚNG 2-4 hình góc để bé so sánh/lựa chọn)"},
        {R"({"type":"tap_goc","options":[90,90.2],"answer":90})",
         R"(item tap_goc có "options" ([90, 90]) chứa giá trị độ TRÙNG NHAU — 2 hình giống hệt nhau khiến bé không phân biệt được lựa chọn)"},
        {R"({"type":"tap_goc","options":[0.4,90],"answer":90})",
         R"(item tap_goc có "options" ([0, 90]) chứa giá trị ngoài phạm vi [1, 180] độ)"},
        {R"({"type":"tap_goc","options":[90,-1e30],"answer":90})",
         R"(item tap_goc có "options" ([90, -9223372036854775808]) chứa giá trị ngoài phạm vi [1, 180] độ)"},
        {R"({"type":"tap_goc","options":[60,90],"answer":"vuông"})",
         R"(item tap_goc có "answer" (None) không nằm trong "options" ([60, 90]))"},
        {R"({"type":"tap_goc","options":[60,90],"answer":"45"})",
         R"(item tap_goc có "answer" (Some(45)) không nằm trong "options" ([60, 90]))"},
        {R"({"type":"tap_goc","options":[60,90],"answer":-60.5})",
         R"(item tap_goc có "answer" (Some(-61)) không nằm trong "options" ([60, 90]))"},
    };
    check_item_cases(cases);
}

// The relation fixes which label is right, and both the options and the answer are held against
// that label. For "song_song" the options must contain "Song song" and the answer must be "Song
// song".
TEST(LineRelation, Cases)
{
    // The relation must match exactly: a capital in "Vuong_goc" or a leading blank in " vuong_goc"
    // is refused, since this member is not trimmed as labels are. The count of 2 to 3 is taken
    // after non-strings are dropped, so the 4 in the first row leaves a valid three. The last two
    // rows separate two faults: the right label is not offered at all, or it is offered but
    // another one is given as the answer.
    const item_case cases[] = {
        {R"({"type":"quan_he_duong_thang","relation":"cat_nhau","options":["Vuông góc","Song song","Cắt nhau",4],"answer":"Cắt nhau"})",
         R"({"type":"quan_he_duong_thang","relation":"cat_nhau","options":["Vuông góc","Song song","Cắt nhau"],"answer":"Cắt nhau"})"},
        {R"({"type":"quan_he_duong_thang","relation":"Vuong_goc","options":["Vuông góc","Song song"],"answer":"Vuông góc"})",
         R"(item quan_he_duong_thang có "relation" ("Vuong_goc") không hợp lệ — chỉ nhận "vuong_goc"/"song_song"/"cat_nhau")"},
        {R"({"type":"quan_he_duong_thang","relation":" vuong_goc","options":["Vuông góc","Song song"],"answer":"Vuông góc"})",
         R"(item quan_he_duong_thang có "relation" (" vuong_goc") không hợp lệ — chỉ nhận "vuong_goc"/"song_song"/"cat_nhau")"},
        {R"({"type":"quan_he_duong_thang","relation":"song_song","options":["Song song"],"answer":"Song song"})",
         R"(item quan_he_duong_thang có 1 phần tử trong "options" — cần ĐÚNG 2-3 nhãn để bé lựa chọn)"},
        {R"({"type":"quan_he_duong_thang","relation":"song_song","options":["Vuông góc","Cắt nhau"],"answer":"Song song"})",
         R"(item quan_he_duong_thang có "options" (["Vuông góc", "Cắt nhau"]) không chứa nhãn đúng ("Song song") ứng với "relation" ("song_song"))"},
        {R"({"type":"quan_he_duong_thang","relation":"song_song","options":["Vuông góc","Song song"],"answer":"Vuông góc"})",
         R"(item quan_he_duong_thang có "answer" ("Vuông góc") sai — "relation"="song_song" thì answer PHẢI = "Song song")"},
    };
    check_item_cases(cases);
}

// The relation between a and c follows from the two given ones: equal relations make the lines
// parallel, different ones make them perpendicular. Two "vuong_goc" therefore give "Song song",
// and "song_song" with "vuong_goc" gives "Vuông góc".
TEST(LineInference, Cases)
{
    // The two options may come in either order and stay in it, but both labels must be there;
    // "Song song" twice has the right count and is still refused. "cat_nhau", valid for
    // quan_he_duong_thang, is refused here because two such lines settle nothing about the third.
    // Both relations share one message, in which a missing given_b_c shows as an empty string.
    const item_case cases[] = {
        {R"({"type":"suy_luan_duong_thang","given_a_b":"vuong_goc","given_b_c":"vuong_goc","options":["Vuông góc","Song song"],"answer":"Song song"})",
         R"({"type":"suy_luan_duong_thang","given_a_b":"vuong_goc","given_b_c":"vuong_goc","options":["Vuông góc","Song song"],"answer":"Song song"})"},
        {R"({"type":"suy_luan_duong_thang","given_a_b":"song_song","given_b_c":"vuong_goc","options":["Song song","Vuông góc"],"answer":"Vuông góc"})",
         R"({"type":"suy_luan_duong_thang","given_a_b":"song_song","given_b_c":"vuong_goc","options":["Song song","Vuông góc"],"answer":"Vuông góc"})"},
        {R"({"type":"suy_luan_duong_thang","given_a_b":"song_song","given_b_c":"vuong_goc","options":["Vuông góc","Song song"],"answer":"Song song"})",
         R"(item suy_luan_duong_thang có "answer" ("Song song") sai — given_a_b="song_song", given_b_c="vuong_goc" thì quan hệ a-c PHẢI suy luận ra "Vuông góc" (quy tắc bắc cầu: giống nhau -> song song, khác nhau -> vuông góc))"},
        {R"({"type":"suy_luan_duong_thang","given_a_b":"cat_nhau","given_b_c":"vuong_goc","options":["Vuông góc","Song song"],"answer":"Song song"})",
         R"(item suy_luan_duong_thang có "given_a_b"/"given_b_c" ("cat_nhau"/"vuong_goc") không hợp lệ — chỉ nhận "vuong_goc"/"song_song")"},
        {R"({"type":"suy_luan_duong_thang","given_a_b":"song_song","options":["Vuông góc","Song song"],"answer":"Song song"})",
         R"(item suy_luan_duong_thang có "given_a_b"/"given_b_c" ("song_song"/"") không hợp lệ — chỉ nhận "vuong_goc"/"song_song")"},
        {R"({"type":"suy_luan_duong_thang","given_a_b":"song_song","given_b_c":"song_song","options":["Song song","Song song"],"answer":"Song song"})",
         R"(item suy_luan_duong_thang có "options" (["Song song", "Song song"]) không hợp lệ — cần ĐÚNG 2 phần tử ["Vuông góc","Song song"])"},
    };
    check_item_cases(cases);
}

// The centre is required, while the diameter points and the radius point are optional. Every label
// that is given must differ from the others, because two points with one name could not be told
// apart in an answer such as "OM" or "AB".
TEST(CircleLabels, Cases)
{
    // A null diameter_points or radius_point counts as not given and stays null in the result,
    // whereas an empty radius_point string is a label that fails. The radius point is compared
    // with the centre and both diameter points together, so "B" clashes with the list ["O", "A",
    // "B"]. The diameter points are compared with the centre in a message of their own. An empty
    // options array gets the same message as a missing one.
    const item_case cases[] = {
        {R"({"type":"duong_tron_nhan","center_label":" O","diameter_points":["A "," B"],"radius_point":" M ","options":["OM","AB"],"answer":"AB"})",
         R"({"type":"duong_tron_nhan","center_label":"O","diameter_points":["A","B"],"radius_point":"M","options":["OM","AB"],"answer":"AB"})"},
        {R"({"type":"duong_tron_nhan","center_label":"O","diameter_points":null,"radius_point":null,"options":["O"],"answer":"O"})",
         R"({"type":"duong_tron_nhan","center_label":"O","diameter_points":null,"radius_point":null,"options":["O"],"answer":"O"})"},
        {R"({"type":"duong_tron_nhan","center_label":"","options":["O"],"answer":"O"})",
         R"(item duong_tron_nhan có "center_label" ("") không hợp lệ (cần 1 nhãn không rỗng, tối đa 3 ký tự, vd "O"))"},
        {R"({"type":"duong_tron_nhan","center_label":"O","radius_point":"","options":["O"],"answer":"O"})",
         R"(item duong_tron_nhan có "radius_point" ("") không hợp lệ (cần 1 nhãn không rỗng, tối đa 3 ký tự))"},
        {R"({"type":"duong_tron_nhan","center_label":"O","diameter_points":["A","B"],"radius_point":"B","options":["O"],"answer":"O"})",
         R"(item duong_tron_nhan có "radius_point" ("B") trùng nhãn với "center_label"/"diameter_points" (["O", "A", "B"]))"},
        {R"({"type":"duong_tron_nhan","center_label":"O","diameter_points":["A"],"options":["O"],"answer":"O"})",
         R"(item duong_tron_nhan có "diameter_points" (["A"]) không hợp lệ (cần đúng 2 nhãn khác nhau, không rỗng, tối đa 3 ký tự))"},
        {R"({"type":"duong_tron_nhan","center_label":"O","diameter_points":["O","B"],"options":["O"],"answer":"O"})",
         R"(item duong_tron_nhan có "diameter_points" (["O", "B"]) trùng nhãn với "center_label" ("O"))"},
        {R"({"type":"duong_tron_nhan","center_label":"O","options":[],"answer":"O"})",
         R"(item duong_tron_nhan thiếu "options")"},
        {R"({"type":"duong_tron_nhan","center_label":"O","options":["A","B"],"answer":"O"})",
         R"(item duong_tron_nhan có "answer" ("O") không nằm trong "options" (["A", "B"]))"},
    };
    check_item_cases(cases);
}

} // namespace
} // namespace quillamo::lessons
