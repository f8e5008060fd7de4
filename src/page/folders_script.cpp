// The script of the folders' page: covers that fall back to the picture, the search that narrows the
// folders, and the keys that move between them.
#include "page/folders_script.h"

#include "text/line_template.h"

namespace tavo {

namespace {

constexpr std::string_view kFoldersScriptLines[] = {
    R"~(<script>)~",
    R"~("use strict";)~",
    "",
    // An image's error does not bubble, so one listener on the way down serves every cover, also
    // those the parser has not reached yet. A cover whose thumbnail is missing shows its picture, whose
    // address is the thumbnail's without the "_t" before the extension; a picture that fails too
    // is left as it is.
    R"~(document.addEventListener("error",function(e){)~",
    R"~(  var img=e.target;)~",
    R"~(  if (img.tagName!="IMG" || !img.classList.contains("t")) return;)~",
    R"~(  img.classList.remove("t");)~",
    R"~(  img.src=img.getAttribute("src").replace(/_t(\.[^.\/]*)$/,"$1");)~",
    R"~(},true);)~",
    "",
    R"~(var folders=[],search,searchKeys=null;)~",
    "",
    // A folder is found by its name and by the path of its group, whether the path is typed with
    // " / " as the heading shows it or with "/".
    R"~(function searchKey(text){return text.toLowerCase().replace(/\s*\/\s*/g,"/");})~",
    R"~(function folderKey(link){)~",
    R"~(  var group=link.parentNode,name=link.querySelector(".name").textContent;)~",
    R"~(  return searchKey(group.classList.contains("top") ? name : group.firstElementChild.textContent+"/"+name);)~",
    R"~(})~",
    "",
    // Hides the folders whose key does not hold the search text, and the groups left without one.
    R"~(function narrow(){)~",
    R"~(  var text=searchKey(search.value),shown=0;)~",
    R"~(  if (!searchKeys) searchKeys=folders.map(folderKey);)~",
    R"~(  for (var i=0;i<folders.length;i++){)~",
    R"~(    var hide=searchKeys[i].indexOf(text)<0;)~",
    R"~(    if (folders[i].hidden!=hide) folders[i].hidden=hide;)~",
    R"~(    if (!hide) shown++;)~",
    R"~(  })~",
    R"~(  document.querySelectorAll("section").forEach(function(group){)~",
    R"~(    group.hidden=!group.querySelector(".folder:not([hidden])");)~",
    R"~(  });)~",
    R"~(  document.getElementById("none").hidden=shown>0;)~",
    R"~(})~",
    "",
    R"~(function shownFolders(){return folders.filter(function(link){return !link.hidden;});})~",
    "",
    // The folder in the row below (step 1) or above (step -1) whose middle is nearest to that of
    // list[at]. The cards follow each other in reading order, so the row is the next run of cards
    // with another top edge, whichever group it belongs to.
    R"~(function rowNeighbour(list,at,step){)~",
    R"~(  var here=list[at].getBoundingClientRect(),middle=here.left+here.width/2,row=null,best=null,distance=Infinity;)~",
    R"~(  for (var i=at+step;i>=0 && i<list.length;i+=step){)~",
    R"~(    var box=list[i].getBoundingClientRect();)~",
    R"~(    if (row===null) {if (Math.abs(box.top-here.top)<1) continue; row=box.top;})~",
    R"~(    else if (Math.abs(box.top-row)>=1) break;)~",
    R"~(    var d=Math.abs(box.left+box.width/2-middle);)~",
    R"~(    if (d<distance) {best=list[i];distance=d;})~",
    R"~(  })~",
    R"~(  return best;)~",
    R"~(})~",
    "",
    // Arrows, Home and End move between the folders shown; a link opens its page with Enter by
    // itself. Up from the first row and Alt+F go to the search box, Down and Enter there to the first
    // folder shown. A character typed on a folder goes into the search box. Escape clears the search.
    R"~(document.addEventListener("keydown",function(e){)~",
    R"~(  var at=e.target;)~",
    R"~(  if (e.key=="Escape") {if (search.value) {search.value="";narrow();} return;})~",
    R"~(  if (e.altKey && !e.ctrlKey && e.code=="KeyF") {e.preventDefault();search.focus();return;})~",
    R"~(  if (e.ctrlKey || e.altKey || e.metaKey) return;)~",
    R"~(  if (at==search) {)~",
    R"~(    var first=shownFolders()[0];)~",
    R"~(    if ((e.key=="ArrowDown" || e.key=="Enter") && first) {e.preventDefault();first.focus();})~",
    R"~(    return;)~",
    R"~(  })~",
    R"~(  if (!at.classList || !at.classList.contains("folder")) return;)~",
    R"~(  var list=shownFolders(),i=list.indexOf(at),next;)~",
    R"~(  if (e.key=="ArrowLeft") next=list[i-1];)~",
    R"~(  else if (e.key=="ArrowRight") next=list[i+1];)~",
    R"~(  else if (e.key=="ArrowUp") next=rowNeighbour(list,i,-1) || search;)~",
    R"~(  else if (e.key=="ArrowDown") next=rowNeighbour(list,i,1);)~",
    R"~(  else if (e.key=="Home") next=list[0];)~",
    R"~(  else if (e.key=="End") next=list[list.length-1];)~",
    R"~(  else {if (e.key.length==1 && e.key!=" ") search.focus(); return;})~",
    R"~(  e.preventDefault();)~",
    R"~(  if (next) next.focus();)~",
    R"~(});)~",
    "",
    // A search text that the browser kept from an earlier visit narrows the folders at once.
    R"~(document.addEventListener("DOMContentLoaded",function(){)~",
    R"~(  folders=Array.prototype.slice.call(document.getElementsByClassName("folder"));)~",
    R"~(  search=document.getElementById("search");)~",
    R"~(  search.addEventListener("input",narrow);)~",
    R"~(  if (search.value) narrow();)~",
    R"~(  if (folders[0]) folders[0].focus(); else search.focus();)~",
    R"~(});)~",
    R"~(</script>)~",
    "",
};

}  // namespace

void write_folders_script(LineWriter& out) { write_lines(out, kFoldersScriptLines); }

}  // namespace tavo
