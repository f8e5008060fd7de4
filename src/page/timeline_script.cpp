// The style and script of the page made by date: day headings, days built as they come near the window
// and dropped when far, and the keys, search, zoom layer and copy path over the whole roll.
//
// The page carries the roll as data (page/timeline_data.h), not as figures: a page of 30,000 figures
// takes seconds to parse and lay out however it is styled, so only the days near the window are in
// the document. Each day is a section with its heading and blocks of at most 240 entries; a block not
// built holds its place with its height, computed from the size of one figure (every figure has the
// same size, so the rows are known without building them) or measured when it was last built. An
// IntersectionObserver marks the blocks near the window; the blocks are built and dropped at the next
// frame, never while the zoom layer is open (it scrolls the page to its top), and never the block
// that holds the focus. Keys, search and the zoom layer's controls work on the index into the roll and
// build the block of the entry they go to. Where a block above the window changes its height the page
// is scrolled by as much, so that what the window shows stays put (the engines' own scroll anchoring
// is turned off, as WebKit has none and it would add its correction to this one).
//
// The viewer script's load handler runs first and finds no picture; this script's load handler then
// builds the days, focuses the first entry and shows the controls and the count.
#include "page/timeline_script.h"

#include "text/line_template.h"

namespace tavo {

namespace {

constexpr std::string_view kTimelineStyleLines[] = {
    R"~(<style>)~",
    R"~(#rolle{overflow-anchor:none;})~",
    R"~(#rolle h2{margin:.9em .4em .2em;font-size:1.15em;text-shadow:1px 1px 2px #777;})~",
    R"~(#rolle h2 .anzahl{)~",
    R"~(  margin-left      : .5em;)~",
    R"~(  padding          : .05em .55em;)~",
    R"~(  border-radius    : .8em;)~",
    R"~(  background-color : #777;)~",
    R"~(  color            : #fff;)~",
    R"~(  font-size        : small;)~",
    R"~(  font-weight      : normal;)~",
    R"~(  text-shadow      : none;)~",
    R"~(  vertical-align   : .1em;)~",
    R"~(})~",
    // Every figure has the same size, the picture contained in its frame and the caption on one line,
    // so that a day's rows are known before it is built.
    R"~(#rolle .block{display:flex;flex-wrap:wrap;align-items:flex-start;})~",
    R"~(#rolle .bild{display:block;width:8em;object-fit:contain;})~",
    R"~(#rolle figcaption{white-space:nowrap;})~",
    R"~(#rolle .kachel{width:8.1em;})~",
    R"~(#zoom .zeitpunkt{)~",
    R"~(  position       : absolute;)~",
    R"~(  top            : .5em;)~",
    R"~(  left           : 50%;)~",
    R"~(  transform      : translateX(-50%);)~",
    R"~(  max-width      : 70%;)~",
    R"~(  overflow       : hidden;)~",
    R"~(  text-overflow  : ellipsis;)~",
    R"~(  white-space    : nowrap;)~",
    R"~(  color          : #ddd;)~",
    R"~(  font-family    : sans-serif;)~",
    R"~(  text-shadow    : 0 0 .2em #000;)~",
    R"~(  pointer-events : none;)~",
    R"~(})~",
    R"~(#zoom .zeitpunkt b{color:#fff;margin-right:.8em;})~",
    R"~(</style>)~",
    "",
};

constexpr std::string_view kTimelineScriptLines[] = {
    R"~(<script>)~",
    R"~("use strict";)~",
    "",
    R"~(var bloecke=[],namen=[],utf8=new TextDecoder(),figurMasse=null,rolleBreite=0,abgleichGeplant=false;)~",
    R"~(var ersteBilder=0,bildGeladen=false;)~",
    "",
    // An entry's address and its Live Photo's clip, from its record "KHHMMADDRESS[ CLIP]".
    R"~(function adresseVon(i){var r=rolle[i],leer=r.indexOf(" ",5);return leer<0?r.slice(5):r.slice(5,leer);})~",
    R"~(function clipVon(i){var r=rolle[i],leer=r.indexOf(" ",5);return leer<0?"":r.slice(leer+1);})~",
    // The name as the page shows it: the address's bytes read as UTF-8, each ill-formed sequence as one
    // U+FFFD, as the gallery page writes its captions.
    R"~(function nameVon(i){)~",
    R"~(  if (namen[i]===undefined) {)~",
    R"~(    var a=adresseVon(i),bytes=[];)~",
    R"~(    if (a.indexOf("%")<0) return (namen[i]=a);)~",
    R"~(    for (var k=0;k<a.length;k++) {)~",
    R"~(      if (a[k]=="%") {bytes.push(parseInt(a.substr(k+1,2),16));k+=2;})~",
    R"~(      else bytes.push(a.charCodeAt(k));)~",
    R"~(    })~",
    R"~(    namen[i]=utf8.decode(new Uint8Array(bytes));)~",
    R"~(  })~",
    R"~(  return namen[i];)~",
    R"~(})~",
    // A stand-in's address as the thumbnail run names it: the marker before the original's extension
    // and ".jpg" after it (discovery/thumbnail_names.h).
    R"~(function standIn(a,marker){var punkt=a.lastIndexOf(".");if (punkt<0) punkt=a.length;return a.slice(0,punkt)+marker+a.slice(punkt)+".jpg";})~",
    "",
    // The figure of one entry, as the gallery page writes it: the image with the addresses the media
    // script needs, the caption, and a badge for a video or a Live Photo.
    R"~(function figur(i){)~",
    R"~(  var art=rolle[i][0],a=adresseVon(i),clip=clipVon(i),fig=document.createElement("figure"),img=document.createElement("img"),cap=document.createElement("figcaption");)~",
    R"~(  img.className="bild zoom";img.loading="lazy";img.tabIndex=0;img.nummer=i;)~",
    R"~(  if (art!="p") img.setAttribute("data-original",a);)~",
    R"~(  if (art=="h") img.setAttribute("data-display",standIn(a,"_w"));)~",
    R"~(  if (art=="v") img.setAttribute("data-video",a);)~",
    R"~(  if (clip) img.setAttribute("data-clip",clip);)~",
    R"~(  else if (art=="p") img.addEventListener("load",function(){bildGeladen=true;});)~",
    R"~(  img.setAttribute("src",art=="p"?a:standIn(a,"_t"));)~",
    R"~(  img.alt=cap.textContent=nameVon(i);)~",
    R"~(  img.title="\n\n#"+(i+1)+"\n\u21E8 Zoom\u2026";)~",
    R"~(  useThumbnail(img);)~",
    R"~(  fig.appendChild(img);fig.appendChild(cap);)~",
    R"~(  if (art=="v" || clip) {)~",
    R"~(    var badge=document.createElement("span");)~",
    R"~(    badge.className="badge";badge.textContent=art=="v"?"\u25B6\uFE0E":"LIVE";)~",
    R"~(    fig.appendChild(badge);)~",
    R"~(  })~",
    R"~(  return fig;)~",
    R"~(})~",
    "",
    // The size of one figure with its margins, measured on a sample without a picture (the style gives
    // every picture the same size); the rows of a block follow from it.
    R"~(function miss(){)~",
    R"~(  var probe=document.createElement("div"),fig=document.createElement("figure"),img=document.createElement("img"),cap=document.createElement("figcaption");)~",
    R"~(  img.className="bild zoom";cap.textContent="x";fig.appendChild(img);fig.appendChild(cap);)~",
    R"~(  probe.className="block";probe.appendChild(fig);document.getElementById("rolle").appendChild(probe);)~",
    R"~(  var box=fig.getBoundingClientRect(),stil=getComputedStyle(fig);)~",
    R"~(  figurMasse={breite:box.width+parseFloat(stil.marginLeft)+parseFloat(stil.marginRight),hoehe:box.height+parseFloat(stil.marginTop)+parseFloat(stil.marginBottom)};)~",
    R"~(  rolleBreite=probe.clientWidth;)~",
    R"~(  probe.remove();)~",
    R"~(})~",
    R"~(function geschaetzt(b){)~",
    R"~(  if (b.breite==rolleBreite) return b.hoehe;)~",
    R"~(  var proZeile=Math.max(1,Math.floor(rolleBreite/figurMasse.breite+1e-6));)~",
    R"~(  return Math.ceil(b.anzahl/proZeile)*figurMasse.hoehe;)~",
    R"~(})~",
    "",
    R"~(function baueTage(){)~",
    R"~(  var rolleDiv=document.getElementById("rolle"),nr=0;)~",
    R"~(  tage.forEach(function(tag,t){)~",
    R"~(    var tagDiv=document.createElement("section"),h=document.createElement("h2"),anzahl=document.createElement("span");)~",
    R"~(    tagDiv.className="tag";h.textContent=tag[0];)~",
    R"~(    anzahl.className="anzahl";anzahl.textContent=tag[1];h.appendChild(anzahl);tagDiv.appendChild(h);)~",
    R"~(    for (var von=0;von<tag[1];von+=240) {)~",
    R"~(      var b={el:document.createElement("div"),tag:t,von:nr+von,anzahl:Math.min(240,tag[1]-von),gebaut:false,nah:false,hoehe:0,breite:-1};)~",
    R"~(      b.el.className="block";b.el.block=b;)~",
    R"~(      bloecke.push(b);tagDiv.appendChild(b.el);)~",
    R"~(    })~",
    R"~(    nr+=tag[1];)~",
    R"~(    rolleDiv.appendChild(tagDiv);)~",
    R"~(  });)~",
    R"~(})~",
    R"~(function setzeHoehen(){bloecke.forEach(function(b){if (!b.gebaut) b.el.style.height=geschaetzt(b)+"px";});})~",
    "",
    R"~(function zoomOffen(){return document.getElementById("zoom").style.display=="block";})~",
    // Builds the block, keeping the window's view where the block lies above it.
    R"~(function baue(b){)~",
    R"~(  if (b.gebaut) return;)~",
    R"~(  var vorher=b.el.getBoundingClientRect(),figuren=document.createDocumentFragment();)~",
    R"~(  for (var i=b.von;i<b.von+b.anzahl;i++) figuren.appendChild(figur(i));)~",
    R"~(  b.el.style.height="";b.el.appendChild(figuren);b.gebaut=true;)~",
    R"~(  if (vorher.top<0 && !zoomOffen()) {var jetzt=b.el.getBoundingClientRect().height;if (jetzt!=vorher.height) window.scrollBy(0,jetzt-vorher.height);})~",
    R"~(})~",
    // Drops the block's figures and keeps its height, unless it holds the focus.
    R"~(function leere(b){)~",
    R"~(  if (!b.gebaut || b.el.contains(document.activeElement)) return;)~",
    R"~(  b.hoehe=b.el.getBoundingClientRect().height;b.breite=rolleBreite;)~",
    R"~(  b.el.style.height=b.hoehe+"px";b.el.textContent="";b.gebaut=false;)~",
    R"~(})~",
    R"~(function gleicheAb(){)~",
    R"~(  abgleichGeplant=false;)~",
    R"~(  if (zoomOffen()) return;)~",
    R"~(  bloecke.forEach(function(b){if (b.nah) baue(b); else leere(b);});)~",
    R"~(})~",
    R"~(function planeAbgleich(){if (!abgleichGeplant) {abgleichGeplant=true;requestAnimationFrame(gleicheAb);}})~",
    "",
    R"~(function blockVon(i){)~",
    R"~(  var unten=0,oben=bloecke.length-1;)~",
    R"~(  while (unten<oben) {var mitte=(unten+oben+1)>>1;if (bloecke[mitte].von<=i) unten=mitte; else oben=mitte-1;})~",
    R"~(  return bloecke[unten];)~",
    R"~(})~",
    // The image of the i-th entry, its block built.
    R"~(function bildVon(i){var b=blockVon(i);baue(b);return b.el.children[i-b.von].firstChild;})~",
    R"~(function gehe(i){)~",
    R"~(  var offen=zoomOffen(),el=bildVon(i);)~",
    R"~(  if (offen) zeig_zu();)~",
    R"~(  el.focus();)~",
    R"~(  if (offen) zeig(el);)~",
    R"~(})~",
    R"~(zoomLinks=function(){var i=zoomShown.nummer;if (i>0) gehe(i-1); else zoomLimit();};)~",
    R"~(zoomRechts=function(){var i=zoomShown.nummer;if (i<rolle.length-1) gehe(i+1); else zoomLimit();};)~",
    "",
    // The zoom layer shows when the entry was taken beside its name; the layer's picture area keeps the
    // name as its title, as on the gallery page.
    R"~(var zeigOhneZeitpunkt=zeig;)~",
    R"~(zeig=function(el){)~",
    R"~(  zeigOhneZeitpunkt(el);)~",
    R"~(  var zoom=document.getElementById("zoom"),zeile=zoom.querySelector(".zeitpunkt"),zeit=rolle[el.nummer].substr(1,4),wann=tage[blockVon(el.nummer).tag][0];)~",
    R"~(  if (!zeile) {)~",
    R"~(    zeile=document.createElement("div");zeile.className="zeitpunkt";)~",
    R"~(    zeile.appendChild(document.createElement("b"));zeile.appendChild(document.createElement("span"));)~",
    R"~(    zoom.appendChild(zeile);)~",
    R"~(  })~",
    R"~(  if (zeit!="----") wann+=", "+zeit.slice(0,2)+":"+zeit.slice(2);)~",
    R"~(  zeile.firstChild.textContent=nameVon(el.nummer);zeile.lastChild.textContent=wann;)~",
    R"~(};)~",
    "",
    // The keys of the gallery page, over the whole roll: the arrows go on across days, Home and End go
    // to its ends, PageUp and PageDown ten entries back and on.
    R"~(function tasteAufBild(e){)~",
    R"~(  var el=e.target;)~",
    R"~(  if (el.nummer===undefined) return;)~",
    R"~(  var i=el.nummer,letztes=rolle.length-1,ohne=!e.ctrlKey && !e.shiftKey,ziel=-1;)~",
    R"~(  if (e.key=="ArrowRight") {e.stopPropagation();if (i<letztes) ziel=i+1; else zoomLimit();})~",
    R"~(  else if (e.key=="ArrowLeft") {e.stopPropagation();if (i>0) ziel=i-1; else zoomLimit();})~",
    R"~(  else if (ohne && (e.key=="Home" || e.key=="Numpad7")) {e.stopPropagation();ziel=0;})~",
    R"~(  else if (ohne && (e.key=="PageUp" || e.key=="Numpad9")) {e.stopPropagation();e.preventDefault();ziel=i-10>-1?i-10:0;})~",
    R"~(  else if (ohne && (e.key=="PageDown" || e.key=="Numpad3")) {e.stopPropagation();e.preventDefault();ziel=i+10<letztes?i+10:letztes;})~",
    R"~(  else if (ohne && (e.key=="End" || e.key=="Numpad1")) {e.stopPropagation();e.preventDefault();ziel=letztes;})~",
    R"~(  else if (e.key=="Enter" && (e.shiftKey || e.ctrlKey)) info(el);)~",
    R"~(  else if (e.key=="Enter") zeig(el);)~",
    R"~(  else if (e.key=="Escape" || e.key=="Tab" || e.code=="Tab") {)~",
    R"~(    e.preventDefault();zeig_zu();document.getElementById("search").value="";document.getElementById("search").focus();)~",
    R"~(  })~",
    R"~(  if (ziel>=0) gehe(ziel);)~",
    R"~(})~",
    "",
    // The search goes over every name of the roll, built or not, as the gallery page's goes over its
    // captions: on after the caption that holds the selection, else from the focused entry, else from
    // the first, round to the start.
    R"~(findString=function(id){)~",
    R"~(  var text=document.getElementById(id).value,at=getSelectedNode(),active=document.activeElement,start=0;)~",
    R"~(  if (!text || !rolle.length) return;)~",
    R"~(  var pattern=new RegExp(text.replace(/[.*+?^${}()|[\]\\]/g,"\\$&"),"i");)~",
    R"~(  var gewaehlt=at && at.tagName=="FIGCAPTION" ? at.previousElementSibling : null;)~",
    R"~(  if (gewaehlt && gewaehlt.nummer!==undefined) start=gewaehlt.nummer+1;)~",
    R"~(  else if (active && active.nummer!==undefined) start=active.nummer;)~",
    R"~(  for (var k=0;k<rolle.length;k++) {)~",
    R"~(    var i=(start+k)%rolle.length,match=pattern.exec(nameVon(i));)~",
    R"~(    if (!match) continue;)~",
    R"~(    var el=bildVon(i),cap=el.nextElementSibling,range=document.createRange(),sel=window.getSelection();)~",
    R"~(    range.setStart(cap.firstChild,match.index);range.setEnd(cap.firstChild,match.index+match[0].length);)~",
    R"~(    el.focus();)~",
    R"~(    sel.removeAllRanges();sel.addRange(range);)~",
    R"~(    return;)~",
    R"~(  })~",
    R"~(};)~",
    // Every name is suggested; the list is filled in slices after the first screen.
    R"~(function fuelleSuchliste(von){)~",
    R"~(  var liste=document.getElementById("suchliste"),optionen=document.createDocumentFragment(),bis=Math.min(von+2000,rolle.length);)~",
    R"~(  for (var i=von;i<bis;i++) {var option=document.createElement("option");option.textContent=option.value=nameVon(i);optionen.appendChild(option);})~",
    R"~(  liste.appendChild(optionen);)~",
    R"~(  if (bis<rolle.length) setTimeout(fuelleSuchliste,0,bis);)~",
    R"~(})~",
    "",
    // The alert about missing pictures comes when every plain picture of the first screen failed and
    // none loaded: the page has lost its folder. Pictures built later count on, so a few broken files
    // met while scrolling do not raise it.
    R"~(alleBilder={get length(){return bildGeladen?-1:ersteBilder;}};)~",
    "",
    R"~(document.addEventListener("DOMContentLoaded",function(){)~",
    R"~(  var rolleDiv=document.getElementById("rolle");)~",
    R"~(  document.getElementById("menge").textContent=rolle.length;)~",
    R"~(  if (!rolle.length) return;)~",
    R"~(  if (rolle.length>1) {document.getElementById("zLinks").style.display="";document.getElementById("zRechts").style.display="";})~",
    R"~(  miss();baueTage();setzeHoehen();)~",
    R"~(  for (var n=0;n<bloecke.length && bloecke[n].el.getBoundingClientRect().top<innerHeight;n++) baue(bloecke[n]);)~",
    R"~(  ersteBilder=rolleDiv.querySelectorAll("img.bild.zoom:not([data-original])").length;)~",
    R"~(  var beobachter=new IntersectionObserver(function(eintraege){)~",
    R"~(    eintraege.forEach(function(e){e.target.block.nah=e.isIntersecting;});)~",
    R"~(    planeAbgleich();)~",
    R"~(  },{rootMargin:"1000px 0px"});)~",
    R"~(  bloecke.forEach(function(b){beobachter.observe(b.el);});)~",
    R"~(  rolleDiv.addEventListener("keydown",tasteAufBild);)~",
    R"~(  rolleDiv.addEventListener("click",function(e){if (e.target.nummer!==undefined) zeig(e.target);});)~",
    R"~(  rolleDiv.addEventListener("focusin",planeAbgleich);)~",
    R"~(  window.addEventListener("resize",function(){miss();setzeHoehen();});)~",
    R"~(  bildVon(0).focus();)~",
    R"~(  setTimeout(fuelleSuchliste,0,0);)~",
    R"~(});)~",
    R"~(</script>)~",
    "",
};

}  // namespace

void write_timeline_script(LineWriter& out) {
  write_lines(out, kTimelineStyleLines);
  write_lines(out, kTimelineScriptLines);
}

}  // namespace tavo
