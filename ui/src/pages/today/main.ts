// The Today window arrives with the calendar work; until then it names itself.
const root = document.getElementById('root');
if (root) root.textContent = 'Daywheel';
document.documentElement.dataset.page = 'today';
