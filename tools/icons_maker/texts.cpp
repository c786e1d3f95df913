// The text entries of the icon archive: the web library's page templates, the fill shader of the
// OpenGL drawing and the saddle outline of the bike drawing.

#include "tools/icons_maker/icon_set.h"

namespace {

// Inserted after "<head>" of every page template.
constexpr char kStyle[] = R"(<style>
body { font-family: "Segoe UI", "Noto Sans", "DejaVu Sans", sans-serif; font-size: 10pt; color: #37474f;
       background: #fafafa; margin: 8px; }
h1 { font-size: 14pt; color: #0d47a1; margin: 4px 0 8px 0; }
a { color: #1e88e5; text-decoration: none; }
a:hover { text-decoration: underline; }
table { border-collapse: collapse; width: 100%; }
th { text-align: left; background: #eceff1; padding: 4px 6px; border-bottom: 2px solid #90a4ae; white-space: nowrap; }
td { padding: 3px 6px; border-bottom: 1px solid #eceff1; }
tr:hover td { background: #e3f2fd; }
.filters { margin: 6px 0; }
.filters select, .filters a { margin-right: 12px; }
.delbutton { display: inline-block; margin-left: 8px; padding: 0 5px; border-radius: 3px; color: #fff;
             background: #e53935; font-weight: bold; font-size: 8pt; }
.error { color: #e53935; padding: 8px; }
#overlay { position: fixed; top: 0; left: 0; width: 100%; height: 100%; display: none;
           background: rgba(250, 250, 250, 0.7); }
</style>
)";

// The page talks to its host through the console: send() shows the overlay, then logs the command,
// so choosing the third precision logs "filter:precision:2". It returns false so that a link's
// onclick cancels the jump to "#". Nothing in the page hides the overlay again; it goes when a new
// page is loaded. The overlay is hidden at first only by the rule in kStyle. The words between
// percent signs are placeholders, and the command strings must stay as the receiver expects them.
constexpr char kWebLib[] = R"(<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title>%weblibrary%</title>
<script>
function send(cmd) { document.getElementById('overlay').style.display = 'block'; console.log(cmd); return false; }
</script>
</head>
<body>
<div id="overlay"></div>
<h1>%weblibrary% <small>(%itemcount%)</small></h1>
<div class="filters">
<a href="#" onclick="return send('#ALLFILES');">%allfiles%</a>
<a href="#" onclick="return send('#MYFILES');">%myfiles%</a>
<select onchange="send('filter:precision:' + this.value);">
<option value="-1">%all%</option>
<option value="0">%prec0%</option><option value="1">%prec1%</option><option value="2">%prec2%</option>
<option value="3">%prec3%</option><option value="4">%prec4%</option><option value="5">%prec5%</option>
</select>
<select onchange="send('filter:linkmode:' + this.value);">
<option value="-1">%all%</option>
%linkmodeoptions%
</select>
</div>
<table>
<tr>
<th><a href="#" onclick="return send('sort:filename');">%filename%</a></th>
<th><a href="#" onclick="return send('sort:travel');">%travel%</a></th>
<th><a href="#" onclick="return send('sort:date');">%date%</a></th>
<th><a href="#" onclick="return send('sort:author');">%author%</a></th>
<th><a href="#" onclick="return send('sort:precision');">%precision%</a></th>
<th><a href="#" onclick="return send('sort:linkmode');">%type%</a></th>
</tr>
%tablecontent%
</table>
</body>
</html>
)";

// A fragment without a head of its own, so the "error" class takes effect only in a page that has
// kStyle. The href has no quotes around %url%: the text put there must bring its own or hold no
// spaces.
constexpr char kError[] = R"(<div class="error">The web library cannot be reached at the moment.
<a href=%url%>%action%</a></div>
)";

// drawPos is taken before the transform, so distances to EdgePts stay in drawing pixels whatever
// the zoom, while ftransform() places the vertex on screen. The varying must have the same name
// and type in both shaders or the program does not link.
constexpr char kVertexShader[] = R"(#version 120
// Fill shader of the bike drawing: hands the position in drawing pixels to the fragment stage.
varying vec2 drawPos;

void main() {
  drawPos = gl_Vertex.xy;
  gl_FrontColor = gl_Color;
  gl_Position = ftransform();
}
)";

// %MAXPOINTS% must become a whole number before compiling; it sizes the array and bounds the loop.
// An entry with angle -1 still serves as the end of the edge before it. The inward vector runs
// from the nearest edge point to the pixel. Example: maxEdgeDst 10, minIntensity 0.6,
// lightIntensity 1.2, light from above (lightAng pi/2, vector (0, -1)). Five pixels below a top
// edge, inward is (0, 1), facing 1, rim 1.2 and depth 0.5, giving 1.1; five above a bottom edge,
// facing is 0 and the result 0.8. Exactly on an edge, facing is 0.5.
constexpr char kFragmentShader[] = R"(#version 120
// Edge-aware fill: a shape is lit like a bevel near its outline and flat inside. EdgePts holds the
// outlines as points (x, y, angle) in drawing pixels, nEdgePts of them in use; an entry with
// angle -1 closes its contour and starts no edge. Light comes from lightAng (radians,
// counter-clockwise from +x as on paper, while drawing pixels run down).
uniform vec3 EdgePts[%MAXPOINTS%];
uniform int nEdgePts;
uniform float maxEdgeDst;
uniform float minIntensity;
uniform float lightIntensity;
uniform float lightAng;
varying vec2 drawPos;

void main() {
  // Only edges nearer than maxEdgeDst shade; farther in the colour is flat.
  float best = max(maxEdgeDst, 0.001);
  vec2 inward = vec2(0.0);
  for (int i = 0; i < %MAXPOINTS%; ++i) {
    if (i >= nEdgePts) break;
    if (EdgePts[i].z < -0.5) continue;
    vec2 a = EdgePts[i].xy;
    vec2 b = EdgePts[i + 1 < nEdgePts ? i + 1 : 0].xy;
    // An edge whose box lies farther away than the nearest so far cannot be nearer.
    if (any(lessThan(drawPos, min(a, b) - best)) || any(greaterThan(drawPos, max(a, b) + best))) continue;
    vec2 ab = b - a;
    float len2 = dot(ab, ab);
    float t = len2 > 0.0 ? clamp(dot(drawPos - a, ab) / len2, 0.0, 1.0) : 0.0;
    vec2 d = drawPos - (a + t * ab);
    float dist = length(d);
    if (dist < best) {
      best = dist;
      inward = dist > 0.0 ? d / dist : vec2(0.0);
    }
  }
  float depth = clamp(best / max(maxEdgeDst, 0.001), 0.0, 1.0);
  vec2 light = vec2(cos(lightAng), -sin(lightAng));
  float facing = 0.5 - 0.5 * dot(inward, light);
  float rim = minIntensity + (lightIntensity - minIntensity) * facing;
  float intensity = mix(rim, 1.0, depth);
  gl_FragColor = vec4(gl_Color.rgb * intensity, gl_Color.a);
}
)";

// A saddle seen from the side, in millimetres with y up (type/count:points group open smooth).
constexpr char kSaddle[] =
    "0/14:(0.00,30.00)(10.00,42.00)(40.00,48.00)(90.00,46.00)(150.00,40.00)(210.00,36.00)(255.00,34.00)"
    "(270.00,30.00)(262.00,24.00)(200.00,22.00)(120.00,20.00)(60.00,16.00)(20.00,14.00)(4.00,20.00) 0 0 "
    "1\r\n";

}  // namespace

// Each array is copied up to its terminating zero, which is not part of the entry, so no text may
// hold a zero byte. Placeholders are stored unfilled, and the style stays an entry of its own, not
// merged into the pages here.
QList<std::pair<QString, QByteArray>> Texts() {
  return {
      {QStringLiteral("style.html"), kStyle},
      {QStringLiteral("weblib.html"), kWebLib},
      {QStringLiteral("error.html"), kError},
      {QStringLiteral("simple3d_v.glsl"), kVertexShader},
      {QStringLiteral("simple3d_f.glsl"), kFragmentShader},
      {QStringLiteral("saddle.poly"), kSaddle},
  };
}
